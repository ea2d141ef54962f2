/*
 * Exercises replacing a mesh while agents are using it. UpdateAsync hands back an operation,
 * WaitForPendingUpdate blocks until the result is ready, and ApplyPendingUpdate swaps it in; until
 * then the old mesh serves. The tests follow an operation through its states, including being
 * superseded or refused, and check what becomes of agents, paths and build counters at the swap.
 */
#include "engine/nav/NavMesh.h"

#include "NavTestFields.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>
#include <vector>

using engine::NavAgentId;
using engine::NavBuildState;
using engine::NavGeometry;
using engine::NavMesh;
using engine::NavObstacle;

namespace {

// A fixed step keeps the walks repeatable; 60 updates make one simulated second.
constexpr float FRAME = 1.0f / 60.0f;

const glm::vec3 WALL_CENTRE(20, 1, 35);
// Half extents, so the wall covers x 14 to 26 and z 33.5 to 36.5. The field is 40 wide, which
// leaves a way round on both sides.
const glm::vec3 WALL_HALF(6, 1, 1.5f);

NavGeometry FieldWithWall() {
  NavGeometry geometry = navtest::Field(70);
  geometry.AddObstacle(NavObstacle::Box(WALL_CENTRE, WALL_HALF));
  return geometry;
}

// The reach of 0.3 covers the small gap between mesh and floor. It is not enough for a point a
// metre up, so ground has to be probed at y = 0.
bool IsWalkable(const NavMesh& mesh, glm::vec3 p) { return mesh.SampleClosest(p, 0.3f).has_value(); }

}  // namespace

// Two agents walk down the middle of the field when the wall appears, so their straight way is
// blocked and they must be led round its end.
TEST(NavMeshUpdate, ObstacleAddedWhileWalkingIsWalkedAround) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(navtest::Field(70)));
  const std::vector<glm::vec3> starts = {{19, 0, 5}, {21, 0, 5}};
  const std::vector<glm::vec3> targets = {{19.5f, 0, 65}, {20.5f, 0, 65}};
  std::vector<NavAgentId> agents;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    agents.push_back(mesh.AddAgent(starts[i]));
    ASSERT_TRUE(mesh.SetDestination(agents.back(), targets[i]));
  }
  // Three seconds of walking, so that the agents are at speed when the mesh changes.
  for (int frame = 0; frame < 3 * 60; ++frame) mesh.Update(FRAME);

  // The wall goes up across their way while they walk.
  const std::shared_ptr<engine::NavBuildOperation> operation = mesh.UpdateAsync(FieldWithWall());
  EXPECT_FALSE(operation->IsDone());
  // Waiting brings the operation to Ready but does not change the mesh. The apply that follows
  // does the swap and moves the state to Applied.
  ASSERT_TRUE(mesh.WaitForPendingUpdate());
  EXPECT_EQ(operation->State(), NavBuildState::Ready);
  ASSERT_TRUE(mesh.ApplyPendingUpdate());
  EXPECT_EQ(operation->State(), NavBuildState::Applied);
  EXPECT_TRUE(operation->IsDone());
  EXPECT_FALSE(IsWalkable(mesh, WALL_CENTRE));

  // The ids handed out before the swap must stay valid, with the agents on the new mesh and still
  // holding their destinations.
  for (std::size_t i = 0; i < agents.size(); ++i) {
    ASSERT_TRUE(mesh.IsValid(agents[i]));
    EXPECT_TRUE(mesh.IsOnNavMesh(agents[i]));
    EXPECT_TRUE(mesh.HasDestination(agents[i]));
  }
  // Starts above any real speed so that the first measurement replaces it.
  float slowest = 1e9f;
  float widest = 0.0f;
  bool entered = false;
  // Ends when both agents have arrived, or after 40 simulated seconds so that a stuck agent fails
  // the checks below instead of looping forever.
  for (int frame = 0; frame < 40 * 60 && (mesh.HasDestination(agents[0]) || mesh.HasDestination(agents[1])); ++frame) {
    mesh.Update(FRAME);
    for (NavAgentId id : agents) {
      const glm::vec3 p = *mesh.Position(id);
      // Remembers a single step inside the wall for the rest of the walk.
      entered = entered || navtest::InsideFootprint(p, WALL_CENTRE, WALL_HALF);
      widest = std::max(widest, std::abs(p.x - WALL_CENTRE.x));
      // Speed is watched for the first second after the swap only, because agents slow down
      // rightly when they arrive.
      if (frame < 60) slowest = std::min(slowest, glm::length(*mesh.Velocity(id)));
    }
  }
  EXPECT_FALSE(entered);
  EXPECT_GT(widest, WALL_HALF.x) << "agents went past the wall's end";
  EXPECT_GT(slowest, 2.0f) << "agents kept walking through the swap";
  for (std::size_t i = 0; i < agents.size(); ++i) {
    EXPECT_FALSE(mesh.HasDestination(agents[i])) << i;
    EXPECT_LT(glm::distance(*mesh.Position(agents[i]), targets[i]), 0.5f) << i;
  }
}

TEST(NavMeshUpdate, NewestUpdateWins) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(navtest::Field(70)));
  const glm::vec3 firstSpot(10, 1, 20), secondSpot(30, 1, 50);
  NavGeometry first = navtest::Field(70);
  first.AddObstacle(NavObstacle::Box(firstSpot, glm::vec3(2)));
  NavGeometry second = navtest::Field(70);
  second.AddObstacle(NavObstacle::Box(secondSpot, glm::vec3(2)));

  // The older operation is superseded by the second call itself, before anyone waits or applies.
  // Its holder can thus see at once that its result will not come.
  const auto older = mesh.UpdateAsync(std::move(first));
  const auto newer = mesh.UpdateAsync(std::move(second));
  EXPECT_EQ(older->State(), NavBuildState::Superseded);
  EXPECT_TRUE(older->IsDone());
  ASSERT_TRUE(mesh.WaitForPendingUpdate());
  ASSERT_TRUE(mesh.ApplyPendingUpdate());
  EXPECT_EQ(newer->State(), NavBuildState::Applied);
  EXPECT_EQ(older->State(), NavBuildState::Superseded);
  // The spots are box centres one above the ground, so they are lowered to floor height to come
  // within the probe's reach.
  EXPECT_TRUE(IsWalkable(mesh, firstSpot - glm::vec3(0, 1, 0)));
  EXPECT_FALSE(IsWalkable(mesh, secondSpot - glm::vec3(0, 1, 0)));
  EXPECT_FALSE(mesh.ApplyPendingUpdate());  // nothing left to apply
  // With nothing pending, waiting returns false instead of blocking.
  EXPECT_FALSE(mesh.WaitForPendingUpdate());
}

TEST(NavMeshUpdate, SynchronousBuildSupersedesAPendingUpdate) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(navtest::Field(70)));
  const auto pending = mesh.UpdateAsync(FieldWithWall());
  // A direct build replaces the mesh at once and drops the pending wall, which would otherwise
  // land later and undo this newer request.
  ASSERT_TRUE(mesh.Build(navtest::Field(70)));
  EXPECT_EQ(pending->State(), NavBuildState::Superseded);
  EXPECT_FALSE(mesh.ApplyPendingUpdate());
  EXPECT_TRUE(IsWalkable(mesh, glm::vec3(20, 0, 35)));
}

TEST(NavMeshUpdate, AgentsSurviveAnEmptyMeshAndReturnWithTheGround) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(navtest::Field(70)));
  const NavAgentId id = mesh.AddAgent(glm::vec3(20, 0, 10));
  ASSERT_TRUE(mesh.SetDestination(id, glm::vec3(20, 0, 60)));

  // Geometry without triangles is a valid update and leaves a mesh without data.
  mesh.UpdateAsync(NavGeometry{});
  mesh.WaitForPendingUpdate();
  ASSERT_TRUE(mesh.ApplyPendingUpdate());
  EXPECT_FALSE(mesh.HasData());
  ASSERT_TRUE(mesh.IsValid(id));
  EXPECT_FALSE(mesh.IsOnNavMesh(id));
  // The destination is dropped with the ground and does not come back with it, so it has to be set
  // again below.
  EXPECT_FALSE(mesh.HasDestination(id));
  // Steps the agent while there is no mesh, which must leave it intact for the ground's return.
  mesh.Update(FRAME);

  mesh.UpdateAsync(navtest::Field(70));
  mesh.WaitForPendingUpdate();
  ASSERT_TRUE(mesh.ApplyPendingUpdate());
  EXPECT_TRUE(mesh.IsOnNavMesh(id));
  EXPECT_TRUE(mesh.SetDestination(id, glm::vec3(20, 0, 60)));
}

TEST(NavMeshUpdate, AgentUnderANewObstacleIsPushedToItsEdge) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(navtest::Field(70)));
  // The agent stands exactly at the wall's centre, where the new mesh has no ground.
  const NavAgentId id = mesh.AddAgent(glm::vec3(20, 0, 35));
  mesh.UpdateAsync(FieldWithWall());
  mesh.WaitForPendingUpdate();
  ASSERT_TRUE(mesh.ApplyPendingUpdate());
  EXPECT_TRUE(mesh.IsOnNavMesh(id));
  const glm::vec3 p = *mesh.Position(id);
  EXPECT_FALSE(navtest::InsideFootprint(p, WALL_CENTRE, WALL_HALF));
  // The margin of 1 leaves room for the agent radius plus some slack, so the agent must be beside
  // the wall and not thrown across the field.
  EXPECT_TRUE(navtest::InsideFootprint(p, WALL_CENTRE, WALL_HALF, 1.0f));
}

TEST(NavMeshUpdate, RefusedUpdateKeepsTheMesh) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(navtest::Field(70)));
  NavGeometry broken = FieldWithWall();
  broken.Settings.CellSize = -1.0f;
  // Capturing stderr keeps what the refusal prints out of the test's output; the text itself is
  // not checked.
  testing::internal::CaptureStderr();
  const auto operation = mesh.UpdateAsync(std::move(broken));
  // A refused build has no result to wait for, so this returns false, and the apply below has
  // nothing to swap in.
  EXPECT_FALSE(mesh.WaitForPendingUpdate());
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(operation->State(), NavBuildState::Refused);
  EXPECT_TRUE(operation->IsDone());
  EXPECT_FALSE(mesh.ApplyPendingUpdate());
  EXPECT_TRUE(IsWalkable(mesh, glm::vec3(20, 0, 35)));
}

TEST(NavMeshUpdate, OperationOutlivesItsMesh) {
  std::shared_ptr<engine::NavBuildOperation> operation;
  {
    // The mesh dies at the end of this block with its third update still unapplied. The shared
    // pointer keeps the first operation readable afterwards, in the state the second update gave
    // it.
    NavMesh mesh;
    mesh.Build(navtest::Field(70));
    operation = mesh.UpdateAsync(FieldWithWall());
    mesh.UpdateAsync(navtest::Field(70));
    mesh.UpdateAsync(FieldWithWall());
  }
  EXPECT_TRUE(operation->IsDone());
  EXPECT_EQ(operation->State(), NavBuildState::Superseded);
}

TEST(NavMeshUpdate, ArenaThatComesBackIsBuiltOnceAndGivesTheSameMesh) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(navtest::Field(70)));
  const auto walled = mesh.UpdateAsync(FieldWithWall());
  ASSERT_TRUE(mesh.WaitForPendingUpdate());
  ASSERT_TRUE(mesh.ApplyPendingUpdate());
  const glm::vec3 from(20, 0, 5), to(20, 0, 65);
  // Kept as the reference for the path that later swaps to the same layout must reproduce.
  const std::vector<glm::vec3> aroundTheWall = mesh.CalculatePath(from, to).Corners;
  // One fresh build for the open field and one for the walled one; neither had been seen before.
  EXPECT_EQ(mesh.FreshBuilds(), 2u);
  EXPECT_EQ(mesh.ReusedBuilds(), 0u);

  // Each layout seen before is ready at once, with no build to wait for.
  for (int round = 1; round <= 2; ++round) {
    const auto open = mesh.UpdateAsync(navtest::Field(70));
    EXPECT_EQ(open->State(), NavBuildState::Ready);
    ASSERT_TRUE(mesh.ApplyPendingUpdate());
    EXPECT_TRUE(IsWalkable(mesh, glm::vec3(WALL_CENTRE.x, 0, WALL_CENTRE.z)));
    const auto wallAgain = mesh.UpdateAsync(FieldWithWall());
    EXPECT_EQ(wallAgain->State(), NavBuildState::Ready);
    ASSERT_TRUE(mesh.ApplyPendingUpdate());
    EXPECT_FALSE(IsWalkable(mesh, WALL_CENTRE));
    // The corners are compared exactly, which holds because the same mesh data comes back rather
    // than a similar one.
    EXPECT_EQ(mesh.CalculatePath(from, to).Corners, aroundTheWall);
    // Each round reuses two layouts, so the count reads 2 after the first round and 4 after the
    // second.
    EXPECT_EQ(mesh.ReusedBuilds(), 2u * round);
  }
  EXPECT_EQ(mesh.FreshBuilds(), 2u);

  // A layout that differs at all is built.
  NavGeometry moved = navtest::Field(70);
  // The wall is moved by a hundredth. Matching is exact with no tolerance, so this is a third
  // fresh build.
  moved.AddObstacle(NavObstacle::Box(WALL_CENTRE + glm::vec3(0.01f, 0, 0), WALL_HALF));
  ASSERT_TRUE(mesh.Build(moved));
  EXPECT_EQ(mesh.FreshBuilds(), 3u);
}
