/*
 * Runs agents in a live world and checks what the game sees of them: transform, velocity, path
 * state and the number of agents on the mesh. A test builds the surface from Field() first, then
 * creates agents, sets destinations and advances time with Frames, Seconds or RunUntilArrived.
 * During those frames an agent writes its object's position and rotation unless the game has
 * switched that off. The agents share the mesh of one NavigationSystem, which AgentCount reads.
 */
#include "NavWorld.h"

#include "engine/nav/NavigationSystem.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>

using engine::GameObject;
using engine::NavMeshAgent;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;

namespace {

// Leaves height out, because agents may rest slightly above or below the flat floor; y is checked
// separately with a tolerance of 0.25.
float Flat(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

// Size is the full width, hence the halves. A point exactly on a side counts as outside, and
// height is ignored.
bool Inside(glm::vec3 p, const navtest::Box& box) {
  return std::abs(p.x - box.Centre.x) < 0.5f * box.Size.x && std::abs(p.z - box.Centre.z) < 0.5f * box.Size.z;
}

bool IsFinite(glm::vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

int AgentCount() { return engine::Engine::Current().Service<engine::NavigationSystem>().Mesh().AgentCount(); }

class NavMeshAgents : public navtest::NavWorld {};

}  // namespace

TEST_F(NavMeshAgents, TwoAgentsSentAcrossTheFieldArrive) {
  ASSERT_TRUE(Field().BuildNavMesh());
  NavMeshAgent& a = Agent(glm::vec3(-2, 0, -30));
  NavMeshAgent& b = Agent(glm::vec3(2, 0, -30), [](NavMeshAgent& agent) { agent.Speed = 4.0f; });
  const glm::vec3 targetA(-2, 0, 30), targetB(2, 0, 30);
  EXPECT_TRUE(a.isOnNavMesh());
  EXPECT_FALSE(a.hasPath());
  ASSERT_TRUE(a.SetDestination(targetA));
  ASSERT_TRUE(b.SetDestination(targetB));
  EXPECT_TRUE(a.hasPath());

  // Five seconds at 3 units a second is 15 units at most, to about z -15; the -18 below leaves
  // room for speeding up.
  Seconds(5);
  const glm::vec3 va = a.velocity();
  EXPECT_NEAR(glm::length(va), 3.0f, 0.1f);
  EXPECT_NEAR(glm::length(b.velocity()), 4.0f, 0.1f);
  EXPECT_GT(a.transform().Position().z, -18.0f) << "the transform follows the agent";
  EXPECT_GT(glm::dot(a.transform().Forward(), glm::vec3(0, 0, 1)), 0.99f) << "and faces the way it walks";
  EXPECT_NEAR(a.remainingDistance(), targetA.z - a.transform().Position().z, 0.2f);

  // 60 units at 3 units a second: 20 seconds, less the 5 gone.
  const int frames = RunUntilArrived({&a, &b}, 25 * 60);
  ASSERT_GT(frames, 0) << "a at z=" << a.transform().Position().z << ", b at z=" << b.transform().Position().z;
  // The last agent to arrive sets the count. The slower one has about 45 units left, or 15
  // seconds, so 13 would mean it outran its speed.
  EXPECT_GT(frames, 13 * 60);
  EXPECT_LT(Flat(a.transform().Position(), targetA), 0.3f);
  EXPECT_LT(Flat(b.transform().Position(), targetB), 0.3f);
  EXPECT_NEAR(a.transform().Position().y, 0.0f, 0.25f);
  EXPECT_EQ(a.remainingDistance(), 0.0f);
}

TEST_F(NavMeshAgents, PathIntoAnObstacleIsPartialAndToOpenGroundComplete) {
  const auto layout = Layout({{glm::vec3(0, 1, 0), glm::vec3(8, 2, 4)}});
  engine::Instantiate(*layout);
  ASSERT_TRUE(Field().BuildNavMesh());
  NavMeshAgent& agent = Agent(glm::vec3(0, 0, -20));
  Frames(1);

  NavMeshPath path;
  ASSERT_TRUE(agent.CalculatePath(glm::vec3(0, 0, 20), path));
  EXPECT_EQ(path.Status, NavMeshPathStatus::PathComplete);
  ASSERT_GE(path.Corners.size(), 3u) << "around the block";
  EXPECT_LT(Flat(path.Corners.front(), glm::vec3(0, 0, -20)), 0.01f);
  EXPECT_LT(Flat(path.Corners.back(), glm::vec3(0, 0, 20)), 0.01f);

  ASSERT_TRUE(agent.CalculatePath(glm::vec3(0, 0, 0), path));
  EXPECT_EQ(path.Status, NavMeshPathStatus::PathPartial);
  // The block ends at z -2 and 2, and the mesh stops about half a unit short of it; abs accepts
  // either side.
  EXPECT_NEAR(std::abs(path.Corners.back().z), 2.5f, 0.3f) << "ends at a carved edge";
  EXPECT_FALSE(agent.hasPath()) << "a calculated path does not move the agent";

  // The same path object still holds the partial result, so a failed call has to overwrite the
  // status and clear the corners.
  EXPECT_FALSE(agent.CalculatePath(glm::vec3(0, 0, 300), path)) << "no mesh near the end";
  EXPECT_EQ(path.Status, NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(path.Corners.empty());
}

TEST_F(NavMeshAgents, AgentsWalkAroundALayoutPlacedAfterTheFirstBuild) {
  engine::NavMeshSurface& surface = Field();
  ASSERT_TRUE(surface.BuildNavMesh());
  std::vector<NavMeshAgent*> agents;
  std::vector<glm::vec3> targets;
  for (float x : {-3.0f, 0.0f, 3.0f}) {
    agents.push_back(&Agent(glm::vec3(x, 0, -30)));
    targets.emplace_back(x, 0, 30);
    ASSERT_TRUE(agents.back()->SetDestination(targets.back()));
  }
  // At 3 units a second they are near z -24 by now, well short of the wall's near face at z -1.5.
  Seconds(2);

  // The wall goes up across their way while they walk, as a level places its layout.
  const navtest::Box wall{glm::vec3(0, 1, 0), glm::vec3(16, 2, 3)};
  const auto layout = Layout({wall});
  engine::Instantiate(*layout);
  // The new mesh arrives with the next frame, so the operation is still open right after the call.
  // The agents must carry their destinations over to it, as nothing sets them again here.
  const auto operation = surface.UpdateNavMesh();
  EXPECT_FALSE(operation->IsDone());
  Frames(1);
  EXPECT_TRUE(operation->IsDone());

  bool entered = false;
  float widest = 0.0f;
  const int frames = RunUntilArrived(agents, 40 * 60, [&] {
    for (const NavMeshAgent* agent : agents) {
      const glm::vec3 p = agent->transform().Position();
      // Latched, so a single sampled position inside the wall fails the test even if the agent
      // comes out again.
      entered = entered || Inside(p, wall);
      widest = std::max(widest, std::abs(p.x));
    }
  });
  ASSERT_GT(frames, 0);
  EXPECT_FALSE(entered);
  EXPECT_GT(widest, 0.5f * wall.Size.x) << "they went round the end of the wall";
  for (std::size_t i = 0; i < agents.size(); ++i)
    EXPECT_LT(Flat(agents[i]->transform().Position(), targets[i]), 0.5f) << i;
}

TEST_F(NavMeshAgents, NonFinitePositionsAreRefused) {
  ASSERT_TRUE(Field().BuildNavMesh());
  NavMeshAgent& walker = Agent(glm::vec3(0, 0, 0));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The last entry is finite but too far out, and is refused like the others.
  const glm::vec3 bad[] = {{nan, 0, 0}, {0, 0, inf}, {-inf, 0, 0}, {0, nan, 0}, {2e4f, 0, 0}};
  for (const glm::vec3& p : bad) {
    // Enabled at such a position: no agent, and the transform is left alone.
    NavMeshAgent& lost = Agent(p);
    EXPECT_FALSE(lost.isOnNavMesh());
    EXPECT_FALSE(lost.AgentId().IsSet());
    EXPECT_FALSE(lost.SetDestination(glm::vec3(0, 0, 10)));

    EXPECT_FALSE(walker.SetDestination(p));
    EXPECT_FALSE(walker.hasPath());
    EXPECT_FALSE(walker.Warp(p));
    NavMeshPath path;
    EXPECT_FALSE(walker.CalculatePath(p, path));
    EXPECT_EQ(path.Status, NavMeshPathStatus::PathInvalid);
    Frames(1);
    const glm::vec3 kept = lost.transform().Position();
    // NaN is unequal to itself, so EXPECT_EQ could not pass for a kept NaN position; those are
    // checked for still being non-finite.
    if (IsFinite(p))
      EXPECT_EQ(kept, p);
    else
      EXPECT_FALSE(IsFinite(kept));
    engine::Destroy(lost.gameObject());
  }
  // Destroy takes effect at the end of a frame, so the last lost object needs one more before the
  // count is read.
  Frames(1);
  EXPECT_EQ(AgentCount(), 1);
  EXPECT_LT(Flat(walker.transform().Position(), glm::vec3(0)), 1e-3f);
}

TEST_F(NavMeshAgents, GameTakesOverPositionAndRotation) {
  ASSERT_TRUE(Field().BuildNavMesh());
  NavMeshAgent& agent = Agent(glm::vec3(0, 0, -20));
  ASSERT_TRUE(agent.SetDestination(glm::vec3(0, 0, 20)));
  Seconds(1);

  agent.SetUpdateRotation(false);
  agent.transform().SetRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
  const glm::quat turned = agent.transform().Rotation();
  Seconds(1);
  EXPECT_GT(agent.transform().Position().z, -16.0f);
  // A quaternion and its negative are the same rotation, hence abs.
  EXPECT_GT(std::abs(glm::dot(agent.transform().Rotation(), turned)), 0.9999f) << "rotation left to the game";

  // As a unit dies: the agent stops and the game owns the position.
  agent.SetUpdatePosition(false);
  EXPECT_FALSE(agent.updatePosition());
  EXPECT_FALSE(agent.hasPath());
  // With position updates off the agent does not walk, so a new destination is refused.
  EXPECT_FALSE(agent.SetDestination(glm::vec3(0, 0, 20)));
  // Height 1 is off the floor: an agent still writing the transform would pull it down, and the
  // exact comparison would fail.
  agent.transform().SetPosition(glm::vec3(10, 1, 0));
  Seconds(1);
  EXPECT_EQ(agent.transform().Position(), glm::vec3(10, 1, 0));

  // Handed back, it walks on from where the game left it.
  agent.SetUpdatePosition(true);
  agent.SetUpdateRotation(true);
  ASSERT_TRUE(agent.isOnNavMesh());
  ASSERT_TRUE(agent.SetDestination(glm::vec3(10, 0, 20)));
  // One frame at 3 units a second moves at most 0.05, so the 0.1 below shows that the walk starts
  // at the game's position and not where the agent stopped.
  Frames(1);
  EXPECT_LT(Flat(agent.transform().Position(), glm::vec3(10, 0, 0)), 0.1f);
  EXPECT_NEAR(agent.transform().Position().y, 0.0f, 0.25f);
  ASSERT_GT(RunUntilArrived({&agent}, 15 * 60), 0);
  EXPECT_LT(Flat(agent.transform().Position(), glm::vec3(10, 0, 20)), 0.3f);
}

TEST_F(NavMeshAgents, TurningIsLimitedByAngularSpeed) {
  ASSERT_TRUE(Field().BuildNavMesh());
  NavMeshAgent& agent = Agent(glm::vec3(0, 0, 0), [](NavMeshAgent& a) { a.AngularSpeed = 90.0f; });
  ASSERT_TRUE(agent.SetDestination(glm::vec3(0, 0, -20)));  // behind it: half a turn
  Seconds(1);
  // Two seconds for the half turn at 90 degrees a second; after one, it faces sideways.
  EXPECT_NEAR(std::abs(glm::dot(agent.transform().Forward(), glm::vec3(0, 0, 1))), 0.0f, 0.2f);
  Seconds(1.5);
  EXPECT_GT(glm::dot(agent.transform().Forward(), glm::vec3(0, 0, -1)), 0.99f);
}

TEST_F(NavMeshAgents, AgentLeavesTheCrowdWhenDisabledOrDestroyedAndKeepsItsSettings) {
  ASSERT_TRUE(Field().BuildNavMesh());
  NavMeshAgent& agent = Agent(glm::vec3(0, 0, -20));
  NavMeshAgent& other = Agent(glm::vec3(5, 0, -20));
  EXPECT_EQ(AgentCount(), 2);
  ASSERT_TRUE(agent.SetDestination(glm::vec3(0, 0, 20)));
  Seconds(1);

  agent.gameObject()->SetActive(false);
  // Deactivating takes the agent out at once, without a frame in between, unlike Destroy further
  // down.
  EXPECT_EQ(AgentCount(), 1);
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
  const glm::vec3 left = agent.transform().Position();
  agent.transform().SetPosition(glm::vec3(-10, 0, 0));
  agent.gameObject()->SetActive(true);
  EXPECT_EQ(AgentCount(), 2);
  EXPECT_FALSE(agent.hasPath()) << "a new agent, where the object now stands";
  Frames(1);
  EXPECT_LT(Flat(agent.transform().Position(), glm::vec3(-10, 0, 0)), 0.01f);
  EXPECT_GT(Flat(left, glm::vec3(0, 0, -20)), 1.0f);

  // Speed set by the game at any time reaches the crowd.
  ASSERT_TRUE(agent.SetDestination(glm::vec3(-10, 0, 30)));
  // A plain field written after the destination was set; the agent has to pick it up in a later
  // frame.
  agent.Speed = 6.0f;
  Seconds(2);
  EXPECT_NEAR(glm::length(agent.velocity()), 6.0f, 0.1f);

  ASSERT_TRUE(agent.Warp(glm::vec3(15, 0, 15)));
  EXPECT_LT(glm::distance(agent.transform().Position(), glm::vec3(15, 0, 15)), 0.25f)
      << "warping moves the object at once";
  // A warp drops the path, so the game has to set the destination again afterwards.
  EXPECT_FALSE(agent.hasPath());
  EXPECT_FALSE(agent.Warp(glm::vec3(100, 0, 0))) << "far from the mesh";

  engine::Destroy(other.gameObject());
  EXPECT_EQ(AgentCount(), 2) << "until the frame ends";
  Frames(1);
  EXPECT_EQ(AgentCount(), 1);
}
