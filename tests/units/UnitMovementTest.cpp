#include <gtest/gtest.h>

#include <memory>

#include <glm/geometric.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "tests/support/BattleFixture.h"

using namespace quorvel;
using Battle = testing_support::BattleWithoutArena;
using testing_support::SetField;

namespace {

class Movement : public Battle {
 protected:
  float ToBomb(const Unit& unit) const {
    return glm::distance(unit.transform().Position(), LevelBomb->transform().Position());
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
  // The limit of 120 frames ends the test with a failure, rather than a hang, if the fighter never
  // gets there.
  for (int i = 0; i < 120 && ToBomb(fighter) >= 3; ++i) Frames(1);
  // One more frame, so that the fighter acts on being nearer than three.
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

TEST_F(Movement, AUnitWithoutATargetSetsOffForTheBombOnlyFromFartherThanFourAndAHalf) {
  Ground();
  struct Case {
    float distance;
    bool walks;
  };
  for (Case c : {Case{5.0f, true}, Case{4.0f, false}, Case{2.9f, false}}) {
    SCOPED_TRACE(c.distance);
    Units->RemoveAllUnits();
    Frames(1);
    Unit& fighter = Player("Fighter", {0, 0, -c.distance});
    AnimatorOf(fighter).SetBool("Attack", true);
    Frames(1);
    EXPECT_FLOAT_EQ(Velocity(fighter), c.walks ? 3 : 0);
    EXPECT_EQ(fighter.GetComponent<engine::NavMeshAgent>()->hasPath(), c.walks);
    EXPECT_FALSE(AnimatorOf(fighter).GetBool("Attack")) << "no target: no attack";
  }
}

// A unit leaves out writing the values its animator holds already; whatever else changes them
// makes it write them again: a write by name, or a controller taken up (every value at its default).
TEST_F(Movement, AWalkerGivesItsAnimatorItsVelocityAgainAfterAnyOtherChange) {
  Ground();
  Unit& fighter = Player("Fighter", {0, 0, -20});
  Frames(2);
  ASSERT_FLOAT_EQ(Velocity(fighter), 3);
  engine::Animator& animator = AnimatorOf(fighter);
  animator.SetFloat("Velocity", 0);
  Frames(1);
  EXPECT_FLOAT_EQ(Velocity(fighter), 3) << "after a write by name";
  const std::unique_ptr<engine::AnimatorController> copy =
      engine::AnimatorController::Load(Runtime->Service<engine::AssetDatabase>(), "animators/unit.controller");
  animator.Controller = copy.get();
  Frames(2);  // the animation step of the first takes the copy up
  EXPECT_FLOAT_EQ(Velocity(fighter), 3) << "after a controller taken up";
  Units->RemoveAllUnits();
  Frames(1);
}

TEST_F(Movement, AChaserStopsAtAttackRangeInsteadOfWalkingIntoItsTarget) {
  Ground();
  Unit& fighter = Enemy("Fighter", {0, 0, 10});
  UntilReady();
  Unit& wall = Player("Wall", {0, 0, 10 - 3 * fighter.AttackRange});
  SetField(wall, "Health", 1000000);
  Seconds(3);
  ASSERT_EQ(fighter.CurrentTarget(), &wall);
  EXPECT_LT(wall.Health(), 1000000) << "it reached the wall and struck";
  const float apart = glm::distance(fighter.transform().Position(), wall.transform().Position());
  EXPECT_GT(apart, 0.5f * fighter.AttackRange);
  EXPECT_LE(apart, fighter.AttackRange + 0.1f);
}

TEST_F(Movement, AChaserThatLosesItsTargetStopsWhereItIs) {
  Ground();
  Unit& fighter = Player("Fighter", {0, 0, -30});
  Unit& wall = Enemy("Wall", {0, 0, -30 + fighter.DetectionRange - 1});
  UntilReady();
  Frames(30);  // it chooses the wall and is on its way
  engine::NavMeshAgent& agent = *fighter.GetComponent<engine::NavMeshAgent>();
  ASSERT_EQ(fighter.CurrentTarget(), &wall);
  ASSERT_GT(agent.remainingDistance(), 2.0f);
  Units->RemoveUnit(&wall);
  EXPECT_LT(agent.remainingDistance(), 0.1f) << "its walk ends where it stands";
}

struct PathCase {
  const char* name;
  bool ground;           // walkable ground from z = -40 to -10, where the gunner stands
  bool groundToBomb;     // and from there on past the bomb at z = 0
  bool islandUnderBomb;  // or only an island under the bomb, beyond a gap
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
  AnimatorOf(gunner).SetFloat("Velocity", 3);  // without a complete path it stands, whatever it did before
  Frames(3);
  EXPECT_FLOAT_EQ(Velocity(gunner), c.walks ? 3 : 0);
  EXPECT_EQ(agent.hasPath(), c.walks);
  const float before = ToBomb(gunner);
  Seconds(1);
  if (c.walks)
    EXPECT_LT(ToBomb(gunner), before - 2);
  else
    EXPECT_NEAR(ToBomb(gunner), before, 0.01f);
}

// The lambda turns each case's name into part of the test's name, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Paths, GunnerPath,
                         testing::Values(PathCase{"NoNavigationMesh", false, false, false, false},
                                         PathCase{"OpenGround", true, true, false, true},
                                         PathCase{"BombBeyondAGap", true, false, true, false}),
                         [](const testing::TestParamInfo<PathCase>& info) { return info.param.name; });
