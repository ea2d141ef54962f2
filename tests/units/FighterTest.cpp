#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/ParticleSystem.h"
#include "game/units/Fighter.h"
#include "tests/support/BattleFixture.h"

using namespace quorvel;
using Battle = testing_support::BattleWithoutArena;

namespace {

class FighterTest : public Battle {};

}  // namespace

TEST_F(FighterTest, AtTheBombItTakesOnlyEnemiesAtTheBombOrComingForIt) {
  Unit& guard = Player("Fighter", {0, 0, -2});
  Unit& outsider = Enemy("Fighter", {0, 0, -8});  // 6 from the guard, the only enemy
  LevelBomb->TriggerIn(&guard);
  outsider.DetectionRange = 5;  // too short to see the guard: it targets nobody
  UntilReady();
  EXPECT_EQ(outsider.CurrentTarget(), nullptr);
  EXPECT_EQ(guard.CurrentTarget(), nullptr);

  outsider.DetectionRange = 10;
  Frames(2);
  ASSERT_EQ(outsider.CurrentTarget(), &guard);
  EXPECT_EQ(guard.CurrentTarget(), &outsider);

  // Coming for the guard counts only while the guard is within the enemy's own range.
  guard.OnUnitInstantiatedChangeFocus.Invoke();  // the guard chooses again
  outsider.DetectionRange = 5;                   // the enemy keeps its target, but the guard is now beyond its range
  Frames(2);
  EXPECT_EQ(outsider.CurrentTarget(), &guard);
  EXPECT_EQ(guard.CurrentTarget(), nullptr);

  // An enemy at the bomb is taken whatever it targets.
  LevelBomb->TriggerIn(&outsider);
  Frames(1);
  EXPECT_EQ(guard.CurrentTarget(), &outsider);
}

TEST_F(FighterTest, AwayFromTheBombItTakesTheClosestEnemyAndStandsInThatFrame) {
  Unit& fighter = Player("Fighter", {0, 0, -20});
  Unit& wall = Enemy("Wall", {0, 0, -15});
  Enemy("Wall", {0, 0, -12});
  Seconds(1.2);
  ASSERT_FLOAT_EQ(Velocity(fighter), 3) << "on its way to the bomb";
  for (int i = 0; i < 10 && !fighter.CurrentTarget(); ++i) Frames(1);
  EXPECT_EQ(fighter.CurrentTarget(), &wall);
  EXPECT_FLOAT_EQ(Velocity(fighter), 0);
}

TEST_F(FighterTest, AStrikeLandsAfterItsDelayAtTheAttackRate) {
  Unit& wall = Enemy("Wall", {0, 0, -18});  // exactly at attack range: struck, not chased
  UntilReady();
  Unit& fighter = Player("Fighter", {0, 0, -20});
  fighter.transform().LookAt({-5, 0, -20});  // it faces away to begin with
  ASSERT_FLOAT_EQ(fighter.AttackRange, 2);
  fighter.AttackDelay = 1;
  const int full = wall.Health();
  engine::ParticleSystem& slash =
      *fighter.gameObject()->FindChild("Tier0/Sword/Slash")->GetComponentInChildren<engine::ParticleSystem>();
  Frames(1);  // it chooses the wall...
  ASSERT_EQ(fighter.CurrentTarget(), &wall);
  EXPECT_FLOAT_EQ(Velocity(fighter), 0);
  Frames(1);  // ...and starts its first strike, facing the wall
  EXPECT_NEAR(glm::dot(fighter.transform().Forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-4f);
  Seconds(0.28);
  EXPECT_EQ(wall.Health(), full);
  EXPECT_FALSE(slash.isPlaying());
  Seconds(0.05);
  EXPECT_EQ(wall.Health(), full - fighter.Damage);
  EXPECT_TRUE(slash.isPlaying()) << "the slash shows as the strike lands";
  // One strike a second: the second lands a second after the first.
  Seconds(0.9);
  EXPECT_EQ(wall.Health(), full - fighter.Damage);
  Seconds(0.15);
  EXPECT_EQ(wall.Health(), full - 2 * fighter.Damage);
  // Turned away between two frames, with neither of them moved, it faces the wall again.
  fighter.transform().LookAt({-5, 0, -20});
  Frames(1);
  EXPECT_NEAR(glm::dot(fighter.transform().Forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-4f);
}

TEST_F(FighterTest, APendingStrikeDiesWithItsTargetAndFollowsATargetChosenAgain) {
  for (bool targetDies : {true, false}) {
    SCOPED_TRACE(targetDies ? "target dies" : "target dropped by a new enemy");
    Units->RemoveAllUnits();
    Frames(1);
    Unit& target = Enemy("Wall", {0, 0, -18.5f});
    Unit& next = Enemy("Wall", {0, 0, -21.5f});  // as close, later in the list
    UntilReady();
    Unit& fighter = Player("Fighter", {0, 0, -20});
    Frames(2);  // it chooses, then starts a strike
    ASSERT_EQ(fighter.CurrentTarget(), &target);
    ASSERT_TRUE(AnimatorOf(fighter).GetTrigger("Attack") || AnimatorOf(fighter).IsInState("Attack"));
    const int nextHealth = next.Health(), targetHealth = target.Health();
    if (targetDies)
      target.Die();
    else
      Enemy("Wall", {0, 0, 30});
    Seconds(0.5);  // the strike's time is over; no second strike yet
    EXPECT_EQ(next.Health(), nextHealth);
    if (targetDies)
      EXPECT_EQ(fighter.CurrentTarget(), &next);
    else
      EXPECT_EQ(target.Health(), targetHealth - fighter.Damage);
  }
}

TEST_F(FighterTest, APendingStrikeLandsOnTheTargetChosenAfterItBegan) {
  Unit& fighter = Enemy("Fighter", {0, 0, 20});
  UntilReady();
  Unit& first = Player("Wall", {0, 0, 18.5f});
  Frames(2);  // it chooses the wall, then starts its strike
  ASSERT_EQ(fighter.CurrentTarget(), &first);
  ASSERT_TRUE(AnimatorOf(fighter).GetTrigger("Attack") || AnimatorOf(fighter).IsInState("Attack"));
  fighter.AttackDelay = 5;  // no second strike
  // A new player unit, closer: the fighter drops its target and chooses again before the strike lands.
  Unit& second = Player("Wall", {0, 0, 21});
  Frames(1);
  ASSERT_EQ(fighter.CurrentTarget(), &second);
  const int firstHealth = first.Health(), secondHealth = second.Health();
  Seconds(0.4);
  EXPECT_EQ(first.Health(), firstHealth) << "the strike does not land on the target it began with";
  EXPECT_EQ(second.Health(), secondHealth - fighter.Damage);
}
