#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "tests/units/BattleFixture.h"

using namespace quorvel;
using unittest::Battle;

namespace {

class Movement : public Battle {
 protected:
  float ToBomb(const Unit& unit) const {
    return glm::distance(unit.transform().Position(), bomb->transform().Position());
  }
};

}  // namespace

TEST_F(Movement, WithoutATargetAFighterWalksToTheBombAndStopsNearerThanThree) {
  Ground();
  Unit& fighter = Player("Fighter", {0, 0, -5});
  engine::NavMeshAgent& agent = *fighter.GetComponent<engine::NavMeshAgent>();
  ASSERT_TRUE(agent.isOnNavMesh());
  Frames(2);
  EXPECT_FLOAT_EQ(Velocity(fighter), 3);
  EXPECT_TRUE(agent.hasPath());
  // Between 4.5 and 3 it goes on with the walk it began.
  for (int i = 0; i < 120 && ToBomb(fighter) > 3.6f; ++i) Frames(1);
  EXPECT_FLOAT_EQ(Velocity(fighter), 3);
  EXPECT_TRUE(agent.hasPath());
  for (int i = 0; i < 120 && ToBomb(fighter) >= 3; ++i) Frames(1);
  Frames(1);
  EXPECT_LT(ToBomb(fighter), 3);
  EXPECT_FLOAT_EQ(Velocity(fighter), 0);
  EXPECT_FALSE(AnimatorOf(fighter).GetBool("Attack"));
  Seconds(1);  // it slows down to a stand
  const float stopped = ToBomb(fighter);
  EXPECT_GT(stopped, 1.5f);
  Seconds(1);
  EXPECT_NEAR(ToBomb(fighter), stopped, 0.01f);
}

struct PathCase {
  const char* name;
  bool ground;          // walkable ground from z = -40 to -10, where the gunner stands
  bool groundToBomb;    // and from there on past the bomb at z = 0
  bool islandUnderBomb; // or only an island under the bomb, beyond a gap
  bool walks;
};

class GunnerPath : public Movement, public testing::WithParamInterface<PathCase> {};

TEST_P(GunnerPath, AGunnerWithoutATargetHeadsForTheBombOnlyAlongACompletePath) {
  const PathCase& c = GetParam();
  if (c.ground) Ground({0, 0, -25}, 20, 30);
  if (c.groundToBomb) Ground({0, 0, 0}, 20, 20);
  if (c.islandUnderBomb) Ground({0, 0, 0}, 10, 10);
  Unit& gunner = Player("Gunner", {0, 0, -20});
  engine::NavMeshAgent& agent = *gunner.GetComponent<engine::NavMeshAgent>();
  Frames(3);
  EXPECT_FLOAT_EQ(Velocity(gunner), c.walks ? 3 : 0);
  EXPECT_EQ(agent.hasPath(), c.walks);
  const float before = ToBomb(gunner);
  Seconds(1);
  if (c.walks) EXPECT_LT(ToBomb(gunner), before - 2);
  else EXPECT_NEAR(ToBomb(gunner), before, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Paths, GunnerPath,
                         testing::Values(PathCase{"NoNavigationMesh", false, false, false, false},
                                         PathCase{"OpenGround", true, true, false, true},
                                         PathCase{"BombBeyondAGap", true, false, true, false}),
                         [](const testing::TestParamInfo<PathCase>& info) { return info.param.name; });
