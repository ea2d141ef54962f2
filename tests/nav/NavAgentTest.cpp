/*
 * Exercises the agents of NavMesh: adding and removing them, sending them to destinations,
 * stopping, warping, handing their position to the game, refusing bad input and filling the crowd.
 * A test sets a destination, then calls Update in steps of 1/60 s, since walking happens there,
 * and reads back position, velocity and whether a destination remains. Agents are known by
 * NavAgentId, and the readers answer an empty optional for an id that is not live. The fixture
 * builds a fresh mesh for each test; tests needing another shape or crowd build their own.
 */
#include "engine/nav/NavMesh.h"

#include "NavTestFields.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>
#include <vector>

using engine::NavAgentId;
using engine::NavAgentParams;
using engine::NavMesh;

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// Leaves height out, so a small offset between the mesh surface and y = 0 does not count against
// the tolerances.
float Flat(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

class NavAgents : public testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs on an unbuilt mesh.
  void SetUp() override { ASSERT_TRUE(Mesh.Build(navtest::Field(70))); }

  // Steps until no agent has a destination; answers the frames taken, or -1 past `maxFrames`.
  int RunUntilArrived(const std::vector<NavAgentId>& agents, int maxFrames) {
    // Counts from 1, so arrival within the very first step still answers a positive number and
    // callers can tell it from the -1 of a timeout.
    for (int frame = 1; frame <= maxFrames; ++frame) {
      Mesh.Update(FRAME);
      bool moving = false;
      for (NavAgentId id : agents) moving = moving || Mesh.HasDestination(id);
      if (!moving) return frame;
    }
    return -1;
  }

  NavMesh Mesh;
};

}  // namespace

TEST_F(NavAgents, TwoAgentsCrossTheFieldToTargetsCloseTogether) {
  const NavAgentId a = Mesh.AddAgent(glm::vec3(19, 0, 5));
  const NavAgentId b = Mesh.AddAgent(glm::vec3(21, 0, 5));
  ASSERT_TRUE(a.IsSet() && b.IsSet());
  ASSERT_NE(a, b);
  const glm::vec3 targetA(19.4f, 0, 65), targetB(20.6f, 0, 65);  // 1.2 apart: just over two radii
  ASSERT_TRUE(Mesh.SetDestination(a, targetA));
  ASSERT_TRUE(Mesh.SetDestination(b, targetB));
  EXPECT_TRUE(Mesh.HasDestination(a));

  // 60 units at 3 units/s is 20 s; allow half as much again.
  const int frames = RunUntilArrived({a, b}, 30 * 60);
  ASSERT_GT(frames, 0) << "still walking: a at z=" << Mesh.Position(a)->z << ", b at z=" << Mesh.Position(b)->z;
  // Guards against walking too fast: 20 s is 1200 frames, and 1140 leaves room for stopping a
  // little short of the target.
  EXPECT_GT(frames, 19 * 60);
  EXPECT_LT(Flat(*Mesh.Position(a), targetA), 0.3f);
  EXPECT_LT(Flat(*Mesh.Position(b), targetB), 0.3f);
}

TEST_F(NavAgents, AgentCoversSpeedTimesTimeOverOpenGround) {
  NavAgentParams params;
  params.Speed = 3.0f;
  const NavAgentId id = Mesh.AddAgent(glm::vec3(20, 0, 5), params);
  ASSERT_TRUE(Mesh.SetDestination(id, glm::vec3(20, 0, 65)));
  for (int frame = 0; frame < 5 * 60; ++frame) Mesh.Update(FRAME);
  const float covered = Flat(*Mesh.Position(id), glm::vec3(20, 0, 5));
  EXPECT_NEAR(covered, 15.0f, 1.0f);  // less the time spent speeding up
  EXPECT_NEAR(glm::length(*Mesh.Velocity(id)), 3.0f, 0.1f);

  // The speed changes in mid-walk with the destination kept. Two seconds at 6 units/s make 12
  // units, and the tolerance covers the time spent speeding up from 3.
  ASSERT_TRUE(Mesh.SetSpeed(id, 6.0f));
  const glm::vec3 before = *Mesh.Position(id);
  for (int frame = 0; frame < 2 * 60; ++frame) Mesh.Update(FRAME);
  EXPECT_NEAR(Flat(*Mesh.Position(id), before), 12.0f, 1.0f);
}

TEST_F(NavAgents, AgentsWalkingHeadOnPassEachOther) {
  const NavAgentId a = Mesh.AddAgent(glm::vec3(20, 0, 10));
  const NavAgentId b = Mesh.AddAgent(glm::vec3(20, 0, 40));
  ASSERT_TRUE(Mesh.SetDestination(a, glm::vec3(20, 0, 40)));
  ASSERT_TRUE(Mesh.SetDestination(b, glm::vec3(20, 0, 10)));
  // Tracked after every step, because the agents are nearest in the middle of the walk and the end
  // positions would not show it. The bound of 0.8 further down lets the bodies overlap by up to
  // 0.2.
  float closest = 1e9f;
  for (int frame = 0; frame < 20 * 60 && (Mesh.HasDestination(a) || Mesh.HasDestination(b)); ++frame) {
    Mesh.Update(FRAME);
    closest = std::min(closest, Flat(*Mesh.Position(a), *Mesh.Position(b)));
  }
  EXPECT_FALSE(Mesh.HasDestination(a) || Mesh.HasDestination(b));
  EXPECT_GT(closest, 0.8f);  // two radii are 1.0
  EXPECT_LT(Flat(*Mesh.Position(a), glm::vec3(20, 0, 40)), 0.3f);
}

TEST_F(NavAgents, ADestinationWhereTheAgentStandsIsReachedAtOnce) {
  // A fighter striking in place sends its agent to its own feet every frame.
  const NavAgentId striker = Mesh.AddAgent(glm::vec3(20, 0, 5));
  ASSERT_TRUE(Mesh.SetDestination(striker, glm::vec3(20, 0, 65)));
  for (int frame = 0; frame < 60; ++frame) Mesh.Update(FRAME);
  // A goal only 0.05 away counts as reached when it is set, without an Update in between, though
  // the agent was still walking.
  ASSERT_TRUE(Mesh.SetDestination(striker, *Mesh.Position(striker) + glm::vec3(0.05f, 0, 0)));
  EXPECT_FALSE(Mesh.HasDestination(striker));
  for (int frame = 0; frame < 60; ++frame) {
    ASSERT_TRUE(Mesh.SetDestination(striker, *Mesh.Position(striker)));
    EXPECT_FALSE(Mesh.HasDestination(striker));
    Mesh.Update(FRAME);
  }
  // The agent was at walking pace when first sent to its own feet; repeating that every frame must
  // let it come to rest.
  EXPECT_LT(glm::length(*Mesh.Velocity(striker)), 0.01f);

  // One standing in the way is walked around or pushed aside, never a wall.
  const NavAgentId walker = Mesh.AddAgent(glm::vec3(20, 0, Mesh.Position(striker)->z - 5));
  // The walker starts 5 behind the striker and goes 10 beyond it: 15 units, about 5 s at 3
  // units/s, so the limit of 15 s leaves time for the detour.
  const glm::vec3 beyond(20, 0, Mesh.Position(striker)->z + 10);
  ASSERT_TRUE(Mesh.SetDestination(walker, beyond));
  EXPECT_GT(RunUntilArrived({walker}, 15 * 60), 0);
  EXPECT_LT(Flat(*Mesh.Position(walker), beyond), 0.3f);
}

TEST_F(NavAgents, AgentChasesADestinationMovedEveryFrame) {
  // A fighter sets its destination to its fleeing target every frame.
  const NavAgentId chaser = Mesh.AddAgent(glm::vec3(20, 0, 5));
  glm::vec3 quarry(20, 0, 15);
  for (int frame = 0; frame < 8 * 60; ++frame) {
    // Along z the quarry moves at half the agent's speed and stops at 25 after about 6.7 s.
    // Sideways it swings 5 either way at up to 5 units/s, faster than the agent's 3, so arrival is
    // only required once it stands still, in the loop after this one.
    quarry.z = std::min(quarry.z + 1.5f * FRAME, 25.0f);
    quarry.x = 20.0f + 5.0f * std::sin(static_cast<float>(frame) * FRAME);
    ASSERT_TRUE(Mesh.SetDestination(chaser, quarry)) << frame;
    Mesh.Update(FRAME);
  }
  for (int frame = 0; frame < 5 * 60 && Mesh.HasDestination(chaser); ++frame) Mesh.Update(FRAME);
  EXPECT_FALSE(Mesh.HasDestination(chaser));
  EXPECT_LT(Flat(*Mesh.Position(chaser), quarry), 0.3f);
}

TEST_F(NavAgents, UnreachableDestinationEndsAtThePartialPathEnd) {
  NavMesh islands;
  engine::NavGeometry geometry;
  navtest::AddGround(geometry, 0, 0, 10, 10);
  // Leaves a gap from x = 10 to x = 14 that no path can cross.
  navtest::AddGround(geometry, 14, 0, 24, 10);
  ASSERT_TRUE(islands.Build(geometry));
  const engine::NavPath path = islands.CalculatePath(glm::vec3(2, 0, 5), glm::vec3(20, 0, 5));
  ASSERT_EQ(path.Status, engine::NavPathStatus::Partial);
  // The last corner of a partial path is the farthest point the agent can be led to, here near the
  // first island's edge at x = 10.
  const float shore = path.Corners.back().x;
  EXPECT_GT(shore, 9.0f);

  const NavAgentId id = islands.AddAgent(glm::vec3(2, 0, 5));
  // An unreachable goal is accepted as long as there is mesh near it. The agent must then give the
  // destination up at the shore instead of pushing on for ever.
  ASSERT_TRUE(islands.SetDestination(id, glm::vec3(20, 0, 5)));
  for (int frame = 0; frame < 10 * 60 && islands.HasDestination(id); ++frame) islands.Update(FRAME);
  EXPECT_FALSE(islands.HasDestination(id));
  // The agent's body, not its centre, reaches the shore.
  EXPECT_GT(islands.Position(id)->x, shore - 0.5f - NavMesh::ArriveTolerance - 0.05f);
  EXPECT_LE(islands.Position(id)->x, shore + 0.01f);
}

TEST_F(NavAgents, StopHaltsAtOnce) {
  const NavAgentId id = Mesh.AddAgent(glm::vec3(20, 0, 5));
  ASSERT_TRUE(Mesh.SetDestination(id, glm::vec3(20, 0, 65)));
  for (int frame = 0; frame < 60; ++frame) Mesh.Update(FRAME);
  ASSERT_TRUE(Mesh.Stop(id));
  EXPECT_FALSE(Mesh.HasDestination(id));
  // Exactly zero right after Stop, before any Update: the speed is dropped, not braked away.
  EXPECT_EQ(*Mesh.Velocity(id), glm::vec3(0.0f));
  const glm::vec3 stopped = *Mesh.Position(id);
  for (int frame = 0; frame < 60; ++frame) Mesh.Update(FRAME);
  EXPECT_LT(glm::distance(*Mesh.Position(id), stopped), 1e-3f);
}

TEST_F(NavAgents, GameTakesOverThePositionAndHandsItBack) {
  const NavAgentId id = Mesh.AddAgent(glm::vec3(20, 0, 5));
  ASSERT_TRUE(Mesh.SetDestination(id, glm::vec3(20, 0, 65)));
  for (int frame = 0; frame < 30; ++frame) Mesh.Update(FRAME);

  // Handing the position to the game takes the agent off the mesh: its destination is dropped, new
  // ones are refused and Update leaves it in place until updating is switched on again.
  ASSERT_TRUE(Mesh.SetUpdatePosition(id, false));
  const glm::vec3 held = *Mesh.Position(id);
  EXPECT_FALSE(Mesh.IsOnNavMesh(id));
  EXPECT_FALSE(Mesh.HasDestination(id));
  EXPECT_FALSE(Mesh.SetDestination(id, glm::vec3(20, 0, 65)));
  for (int frame = 0; frame < 60; ++frame) Mesh.Update(FRAME);
  EXPECT_EQ(*Mesh.Position(id), held);
  // Warp still moves the agent in this state but does not put it back on the mesh; only
  // SetUpdatePosition(id, true) does, at the place it was warped to.
  ASSERT_TRUE(Mesh.Warp(id, glm::vec3(30, 0, 30)));  // the game moves it
  EXPECT_FALSE(Mesh.IsOnNavMesh(id));

  ASSERT_TRUE(Mesh.SetUpdatePosition(id, true));
  EXPECT_TRUE(Mesh.IsOnNavMesh(id));
  ASSERT_TRUE(Mesh.SetDestination(id, glm::vec3(30, 0, 40)));
  for (int frame = 0; frame < 60; ++frame) Mesh.Update(FRAME);
  // One second covers at most 3 units, so z above 32 means the agent set out from the warped z =
  // 30 and not from where it was held, near z = 5.
  EXPECT_GT(Mesh.Position(id)->z, 32.0f);
}

TEST_F(NavAgents, WarpTeleportsAndDropsThePath) {
  const NavAgentId id = Mesh.AddAgent(glm::vec3(20, 0, 5));
  ASSERT_TRUE(Mesh.SetDestination(id, glm::vec3(20, 0, 65)));
  for (int frame = 0; frame < 60; ++frame) Mesh.Update(FRAME);

  ASSERT_TRUE(Mesh.Warp(id, glm::vec3(10, 0, 50)));
  EXPECT_LT(Flat(*Mesh.Position(id), glm::vec3(10, 0, 50)), 1e-3f);
  EXPECT_EQ(*Mesh.Velocity(id), glm::vec3(0.0f));
  EXPECT_FALSE(Mesh.HasDestination(id));
  EXPECT_TRUE(Mesh.IsOnNavMesh(id));

  const glm::vec3 before = *Mesh.Position(id);
  // A refused warp must change nothing, whether the target lies off the mesh or is not a number.
  EXPECT_FALSE(Mesh.Warp(id, glm::vec3(10, 0, 100)));  // no mesh there
  EXPECT_FALSE(Mesh.Warp(id, glm::vec3(NaN, 0, 50)));
  EXPECT_EQ(*Mesh.Position(id), before);
}

TEST_F(NavAgents, RemovedAgentIdIsStaleEvenWhenItsSlotIsReused) {
  const NavAgentId first = Mesh.AddAgent(glm::vec3(20, 0, 5));
  ASSERT_TRUE(Mesh.RemoveAgent(first));
  EXPECT_FALSE(Mesh.IsValid(first));
  EXPECT_FALSE(Mesh.RemoveAgent(first));
  const NavAgentId second = Mesh.AddAgent(glm::vec3(20, 0, 5));
  // The slot is handed out again, so the index alone cannot tell the two agents apart. The ids
  // must still differ, or a caller holding the old one would steer the newcomer.
  EXPECT_EQ(second.Index, first.Index);
  EXPECT_NE(second, first);
  EXPECT_FALSE(Mesh.SetDestination(first, glm::vec3(20, 0, 30)));
  EXPECT_FALSE(Mesh.Position(first).has_value());
  EXPECT_FALSE(Mesh.Velocity(NavAgentId{}).has_value());
  EXPECT_TRUE(Mesh.Position(second).has_value());
  EXPECT_EQ(Mesh.AgentCount(), 1);
}

TEST_F(NavAgents, BadInputIsRefused) {
  EXPECT_FALSE(Mesh.AddAgent(glm::vec3(NaN, 0, 5)).IsSet());
  EXPECT_FALSE(Mesh.AddAgent(glm::vec3(20, Inf, 5)).IsSet());
  // Finite, yet still refused: passing a check for NaN and infinity is not enough for a
  // coordinate.
  EXPECT_FALSE(Mesh.AddAgent(glm::vec3(20, 0, 1e20f)).IsSet());
  // Bad parameters are reported on stderr as well as refused. The capture keeps the report for the
  // check below and ends with GetCapturedStderr.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Mesh.AddAgent(glm::vec3(20, 0, 5), NavAgentParams{.Radius = 0.0f}).IsSet());
  EXPECT_FALSE(Mesh.AddAgent(glm::vec3(20, 0, 5), NavAgentParams{.Radius = 9.0f}).IsSet());
  EXPECT_FALSE(Mesh.AddAgent(glm::vec3(20, 0, 5), NavAgentParams{.Speed = NaN}).IsSet());
  EXPECT_FALSE(Mesh.AddAgent(glm::vec3(20, 0, 5), NavAgentParams{.Acceleration = 0.0f}).IsSet());
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("Radius"), std::string::npos) << report;
  // None of the refused calls may use up a place in the crowd.
  EXPECT_EQ(Mesh.AgentCount(), 0);

  const NavAgentId id = Mesh.AddAgent(glm::vec3(20, 0, 5));
  EXPECT_FALSE(Mesh.SetDestination(id, glm::vec3(NaN, 0, 30)));
  EXPECT_FALSE(Mesh.SetDestination(id, glm::vec3(20, 0, -Inf)));
  EXPECT_FALSE(Mesh.SetDestination(id, glm::vec3(20, 0, 200)));  // no mesh near
  EXPECT_FALSE(Mesh.HasDestination(id));
  EXPECT_FALSE(Mesh.SetSpeed(id, -1.0f));
  EXPECT_FALSE(Mesh.SetSpeed(id, Inf));
  // Steps that are NaN, zero or negative are refused. The good step after them shows that the
  // agent's position has not been spoiled.
  EXPECT_FALSE(Mesh.Update(NaN));
  EXPECT_FALSE(Mesh.Update(0.0f));
  EXPECT_FALSE(Mesh.Update(-FRAME));
  EXPECT_TRUE(Mesh.Update(FRAME));
  EXPECT_TRUE(std::isfinite(Mesh.Position(id)->x));
}

TEST_F(NavAgents, LongStepIsSimulatedInSubsteps) {
  const NavAgentId id = Mesh.AddAgent(glm::vec3(20, 0, 5));
  ASSERT_TRUE(Mesh.SetDestination(id, glm::vec3(20, 0, 65)));
  // One call covers a whole second. From z = 5 at 3 units/s the agent could reach 8 at most, and
  // the lower bound of 6.5 allows for speeding up.
  ASSERT_TRUE(Mesh.Update(1.0f));
  const float afterOneSecond = Mesh.Position(id)->z;
  EXPECT_GT(afterOneSecond, 6.5f);
  EXPECT_LT(afterOneSecond, 8.1f);
  ASSERT_TRUE(Mesh.Update(1000.0f));  // at most MAX_UPDATE seconds of it
  EXPECT_LT(Mesh.Position(id)->z, afterOneSecond + 3.0f * NavMesh::MaxUpdate + 0.1f);
}

// Unlike bad coordinates, a valid point away from the mesh still yields an id. Such an agent keeps
// its exact position, takes no destination and is not moved by Update.
TEST_F(NavAgents, AgentAddedOffTheMeshIsNotOnIt) {
  const NavAgentId id = Mesh.AddAgent(glm::vec3(20, 0, 90));
  ASSERT_TRUE(id.IsSet());
  EXPECT_FALSE(Mesh.IsOnNavMesh(id));
  EXPECT_FALSE(Mesh.SetDestination(id, glm::vec3(20, 0, 30)));
  EXPECT_EQ(*Mesh.Position(id), glm::vec3(20, 0, 90));
  Mesh.Update(FRAME);
  EXPECT_EQ(*Mesh.Position(id), glm::vec3(20, 0, 90));
}

TEST(NavCrowdCapacity, DefaultCrowdHoldsABattle) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(navtest::Field(100)));
  std::vector<NavAgentId> ids;
  for (int i = 0; i < 512; ++i) {
    // 38 agents to a row, 1 apart, with rows 1.5 apart; i / 38 is an integer division. The last
    // one, i = 511, is in row 13 at x = 18, z = 20.5.
    const NavAgentId id = mesh.AddAgent(glm::vec3(1 + (i % 38), 0, 1 + (i / 38) * 1.5f));
    ASSERT_TRUE(id.IsSet()) << i;
    ids.push_back(id);
  }
  EXPECT_EQ(mesh.AgentCount(), 512);
  // 512 is the default limit, so the next agent is refused, and removing any one makes room for
  // exactly one more.
  EXPECT_FALSE(mesh.AddAgent(glm::vec3(20, 0, 50)).IsSet());
  ASSERT_TRUE(mesh.RemoveAgent(ids[100]));
  EXPECT_TRUE(mesh.AddAgent(glm::vec3(20, 0, 50)).IsSet());
}

// The crowd makes room as agents join: an agent already walking carries on exactly as it would
// have in a crowd that had the room from the start (its way, speed and steering all move over).
TEST(NavCrowdCapacity, AWalkerCarriesOnWhileTheCrowdMakesRoom) {
  const auto walk = [](bool crowded) {
    NavMesh mesh;
    EXPECT_TRUE(mesh.Build(navtest::Field(100)));
    const NavAgentId walker = mesh.AddAgent(glm::vec3(5, 0, 5));
    EXPECT_TRUE(mesh.SetDestination(walker, glm::vec3(30, 0, 40)));
    std::vector<glm::vec3> track;
    for (int frame = 0; frame < 240; ++frame) {
      // Far from the walker's way, so that only the crowd's room differs between the two runs.
      if (crowded && frame == 30) {
        // The 400 join before this frame's Update, spread over x and z from 60 to 88.5, while the
        // walker stays between 5 and 40.
        for (int i = 0; i < 400; ++i)
          EXPECT_TRUE(mesh.AddAgent(glm::vec3(60 + (i % 20) * 1.5f, 0, 60 + (i / 20) * 1.5f)).IsSet()) << i;
      }
      mesh.Update(FRAME);
      track.push_back(*mesh.Position(walker));
    }
    // The way is about 43 units, over 14 s at 3 units/s, and 240 frames are 4 s. The walker is
    // thus still under way, and the whole track compares walking.
    EXPECT_TRUE(mesh.HasDestination(walker));
    return track;
  };
  const std::vector<glm::vec3> alone = walk(false);
  const std::vector<glm::vec3> crowded = walk(true);
  ASSERT_EQ(alone.size(), crowded.size());
  // Compared exactly, without a tolerance, so that any state lost in the move shows at the first
  // frame that differs. The check after it rules out two tracks that agree because nobody walked.
  for (std::size_t frame = 0; frame < alone.size(); ++frame) ASSERT_EQ(alone[frame], crowded[frame]) << frame;
  EXPECT_GT(Flat(alone.front(), alone.back()), 5.0f);
}

TEST(NavCrowdCapacity, BadCrowdSettingsFallBackToDefaults) {
  testing::internal::CaptureStderr();
  // The constructor itself reports the bad settings, so the capture has to start before it. That
  // an agent can be added afterwards shows the zero limit was not kept.
  NavMesh mesh(engine::NavCrowdSettings{.MaxAgents = 0, .MaxAgentRadius = NaN});
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("MaxAgents"), std::string::npos) << report;
  ASSERT_TRUE(mesh.Build(navtest::Field(10)));
  EXPECT_TRUE(mesh.AddAgent(glm::vec3(5, 0, 5)).IsSet());
}

TEST_F(NavAgents, RemainingDistanceFollowsThePathAroundAWall) {
  NavMesh walled;
  engine::NavGeometry geometry = navtest::Field(70);
  geometry.AddObstacle(engine::NavObstacle::Box(glm::vec3(20, 1, 35), glm::vec3(10, 1, 1)));
  ASSERT_TRUE(walled.Build(geometry));
  const glm::vec3 start(20, 0, 25), target(20, 0, 45);
  const NavAgentId id = walled.AddAgent(start);
  // A live agent without a destination has 0 left to go; the empty optional is kept for ids that
  // are not live.
  EXPECT_EQ(*walled.RemainingDistance(id), 0.0f);
  ASSERT_TRUE(walled.SetDestination(id, target));
  // Not planned yet: the straight line.
  EXPECT_NEAR(*walled.RemainingDistance(id), 20.0f, 0.01f);

  // The first Update plans the path, and from then on the distance follows its corners. The
  // comparison path starts from the position after this step, so both measure the same way.
  walled.Update(FRAME);
  const engine::NavPath path = walled.CalculatePath(*walled.Position(id), target);
  float along = 0.0f;
  for (std::size_t i = 1; i < path.Corners.size(); ++i) along += glm::distance(path.Corners[i - 1], path.Corners[i]);
  // Out to the wall's end, about 10 to the side, and back in again makes two legs of about 14.1
  // each, 28.3 in all, hence the bound of 28.
  EXPECT_GT(along, 28.0f) << "the way round the wall is longer than the straight 20";
  EXPECT_NEAR(*walled.RemainingDistance(id), along, 0.5f);

  for (int frame = 0; frame < 5 * 60; ++frame) walled.Update(FRAME);
  // Five seconds at 3 units/s take 15 off the path's length; the tolerance covers speeding up and
  // cutting the corners.
  EXPECT_NEAR(*walled.RemainingDistance(id), along - 15.0f, 1.5f);
  for (int frame = 0; frame < 20 * 60 && walled.HasDestination(id); ++frame) walled.Update(FRAME);
  EXPECT_FALSE(walled.HasDestination(id));
  EXPECT_EQ(*walled.RemainingDistance(id), 0.0f);
  EXPECT_FALSE(walled.RemainingDistance(NavAgentId{}).has_value());
}
