/*
 * Follows a unit from its creation to its removal: the statistics, tier and materials it takes on,
 * the damage it suffers, its health bar, and what its death pays and leaves behind. Levels reach
 * units by two routes, and the tests use both: a computer unit is given its level when it is made,
 * while a player unit reads it from Progression, which must therefore be set first. Timed checks
 * step the simulation to just before and just after a limit.
 */
#include <set>

#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/BattleFixture.h"

using namespace quorvel;
using Battle = testing_support::BattleWithoutArena;
using testing_support::SetField;

namespace {

class UnitLife : public Battle {
 protected:
  // Follows the child path without a null check, so it suits only units that have a HealthBar/Fill
  // child with an Image.
  static engine::Image& Bar(const Unit& unit) {
    return *unit.gameObject()->FindChild("HealthBar/Fill")->GetComponent<engine::Image>();
  }
  static bool BarShown(const Unit& unit) { return unit.gameObject()->FindChild("HealthBar")->activeSelf(); }
  // Returns the index of the active tier object, or -1 if none is active. It looks at all four
  // instead of stopping at the first, so that a second active tier is reported as a failure.
  static int VisibleTier(const Unit& unit) {
    int shown = -1;
    for (int tier = 0; tier < 4; ++tier)
      if (unit.gameObject()->FindChild("Tier" + std::to_string(tier))->activeSelf()) {
        EXPECT_EQ(shown, -1) << "two tiers shown";
        shown = tier;
      }
    return shown;
  }
};

}  // namespace

TEST_F(UnitLife, DamageEqualToHealthKillsAndMoreLeavesZero) {
  struct Case {
    int health, damage, left;
    bool dead;
  };
  // The edges around zero: 99 of 100 leaves 1 and the unit lives, 100 of 100 kills exactly, and
  // 250 of 100 leaves 0, not -150.
  const Case cases[] = {{100, 99, 1, false}, {100, 100, 0, true}, {100, 250, 0, true}, {1, 1, 0, true}};
  // The attacker hears of the kill from the blow itself, once.
  Unit& attacker = Enemy("Fighter", {0, 0, 20});
  int kills = 0;
  attacker.OnTargetKilled.AddListener([&] { ++kills; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    // The attacker and its listener outlive every case, so the count starts again for each victim.
    kills = 0;
    Unit& unit = Player("Fighter", {0, 0, -20});
    SetField(unit, "Health", c.health);
    unit.TakeDamage(&attacker, c.damage);
    EXPECT_EQ(unit.Health(), c.left);
    EXPECT_EQ(unit.IsDead(), c.dead);
    EXPECT_EQ(Units->ContainsUnit(&unit), !c.dead);
    EXPECT_EQ(kills, c.dead ? 1 : 0);
    if (c.dead) {
      unit.TakeDamage(&attacker, 5);  // a dead unit takes no further damage, nor dies again
      EXPECT_EQ(unit.Health(), 0);
      EXPECT_EQ(kills, 1);
    }
  }
}

TEST_F(UnitLife, AComputerDeathPaysItsBountyUpToTheMaximumAndShowsIt) {
  Unit& enemy = Enemy("Fighter", {0, 0, 10});
  Unit& player = Player("Fighter", {0, 0, -10});
  SetField(enemy, "EnergyOnKill", 15);
  // Only 5 below the maximum: 95 + 15 would be 110, but the energy stops at 100.
  Energy->CurrentEnergy = 95;
  engine::GameObject& label = *enemy.gameObject()->FindChild("PlusEnergy");
  EXPECT_FALSE(label.activeSelf());
  enemy.Die();
  EXPECT_EQ(Energy->CurrentEnergy, 100);
  EXPECT_TRUE(label.activeSelf());
  // The label shows the whole bounty of 15, although only 5 of it fitted under the maximum.
  EXPECT_EQ(label.FindChild("Text")->GetComponent<engine::Text>()->GetText(), "+15");
  // Dying once pays once.
  Energy->CurrentEnergy = 50;
  // Starting from 50, a second payment would show as 65; at the maximum it would go unnoticed.
  enemy.Die();
  EXPECT_EQ(Energy->CurrentEnergy, 50);
  // A player unit's death pays nothing.
  player.Die();
  EXPECT_EQ(Energy->CurrentEnergy, 50);
}

TEST_F(UnitLife, AWallGoesAtOnceAndOtherUnitsLieOneAndAHalfSeconds) {
  Unit& wall = Player("Wall", {0, 0, -10});
  Unit& fighter = Player("Fighter", {3, 0, -10});
  // These references turn false once their objects are destroyed, which is how the end of each
  // unit is seen below.
  engine::Ref<engine::GameObject> wallObject(wall.gameObject()), fighterObject(fighter.gameObject());
  wall.TakeDamage(nullptr, wall.Health());
  EXPECT_FALSE(Units->ContainsUnit(&wall));
  // Marked for destruction but still there in this frame; the reference is checked again after a
  // frame has passed.
  EXPECT_TRUE(wallObject->IsDestroyPending());
  fighter.TakeDamage(nullptr, fighter.Health());
  EXPECT_FALSE(Units->ContainsUnit(&fighter));
  EXPECT_FALSE(fighterObject->IsDestroyPending());
  const engine::Animator& animator = AnimatorOf(fighter);
  // The trigger may still be waiting or may already have been used up by entering the state, so
  // either counts.
  EXPECT_TRUE(animator.GetTrigger("Death") || animator.CurrentStateName().starts_with("Death"));
  const int index = animator.GetInteger("DeathAnimationIndex");
  EXPECT_TRUE(index >= 1 && index <= 3) << index;
  // The three death animations are drawn alike, and nothing else.
  std::set<int> drawn;
  // If the three are equally likely, forty draws miss one of them about three times in ten million
  // runs.
  for (int i = 0; i < 40; ++i) {
    Unit& other = Player("Fighter", {3, 0, -14});
    other.Die();
    drawn.insert(AnimatorOf(other).GetInteger("DeathAnimationIndex"));
  }
  EXPECT_EQ(drawn, (std::set<int>{1, 2, 3}));
  Frames(1);
  EXPECT_FALSE(wallObject);
  EXPECT_TRUE(animator.CurrentStateName().starts_with("Death"));
  // With the frame above this stays just short of one and a half seconds; the further 0.1 goes
  // past it.
  Seconds(1.45);
  EXPECT_TRUE(fighterObject);
  Seconds(0.1);
  EXPECT_FALSE(fighterObject);
}

TEST_F(UnitLife, ADeadUnitNoLongerFights) {
  Unit& fighter = Enemy("Fighter", {0, 0, 10});
  UntilReady();
  // At half the attack range the fighter can strike without having to walk first.
  Unit& wall = Player("Wall", {0, 0, 10 - fighter.AttackRange / 2});
  Frames(2);  // it chooses the wall and strikes
  ASSERT_EQ(fighter.CurrentTarget(), &wall);
  // With no delay between strikes, a fighter that still fought after death would hurt the wall at
  // once.
  fighter.AttackDelay = 0;
  fighter.Die();
  // Read after the death, so that strikes made while it lived do not count.
  const int health = wall.Health();
  // Shorter than the one and a half seconds a dead fighter lies, so its object exists during the
  // whole wait.
  Seconds(1.4);
  EXPECT_EQ(wall.Health(), health);
}

TEST_F(UnitLife, TheTierObjectFollowsTheLevel) {
  // The first and last level of each tier, where a shifted boundary would show: level 3 is still
  // tier 0 and level 4 is already tier 1.
  const std::pair<int, int> levelToTier[] = {{1, 0}, {3, 0}, {4, 1}, {7, 1}, {8, 2}, {11, 2}, {12, 3}, {15, 3}};
  for (auto [level, tier] : levelToTier) {
    SCOPED_TRACE(level);
    EXPECT_EQ(VisibleTier(Enemy("Gunner", {0, 0, 10}, level)), tier);
    Progression->UnitLevels[UnitType::FIGHTER] = level;
    EXPECT_EQ(VisibleTier(Player("Fighter", {0, 0, -10})), tier);
  }
}

TEST_F(UnitLife, TheLevelsStatisticsLandOnTheUnitAndItsAgent) {
  for (int level : {1, 9, 15}) {
    SCOPED_TRACE(level);
    Progression->UnitLevels[UnitType::GUNNER] = level;
    const UnitLevel& stats = *Progression->GetUnitStats(UnitType::GUNNER, level);
    Unit& unit = Player("Gunner", {0, 0, -10});
    EXPECT_EQ(unit.Health(), stats.Health);
    EXPECT_EQ(unit.Damage, stats.AttackDamage);
    EXPECT_FLOAT_EQ(unit.AttackRange, static_cast<float>(stats.AttackRange));
    EXPECT_FLOAT_EQ(unit.AttackDelay, stats.AttackDelay);
    EXPECT_FLOAT_EQ(unit.DetectionRange, static_cast<float>(stats.DetectionRange));
    EXPECT_EQ(unit.EnergyCost(), stats.EnergyCost);
    EXPECT_EQ(unit.EnergyOnKill(), stats.EnergyIncome);
    // The walking speed is the level's, not the template's.
    EXPECT_FLOAT_EQ(unit.GetComponent<engine::NavMeshAgent>()->Speed, stats.MovementSpeed);
    // A computer unit takes the level it is given.
    const UnitLevel& enemyStats = *Progression->GetUnitStats(UnitType::FIGHTER, level);
    Unit& enemy = Enemy("Fighter", {0, 0, 10}, level);
    EXPECT_EQ(enemy.Health(), enemyStats.Health);
    EXPECT_FLOAT_EQ(enemy.GetComponent<engine::NavMeshAgent>()->Speed, enemyStats.MovementSpeed);
  }
  // Guards the speed checks above: if levels 1 and 15 had the same speed, a unit that ignored its
  // level could pass them.
  EXPECT_NE(Progression->GetUnitStats(UnitType::GUNNER, 1)->MovementSpeed,
            Progression->GetUnitStats(UnitType::GUNNER, 15)->MovementSpeed);
}

TEST_F(UnitLife, TheHealthBarShowsTheShareOfHealthAndHidesAtZero) {
  for (const char* kind : {"Fighter", "Wall"}) {
    SCOPED_TRACE(kind);
    Unit& unit = Player(kind, {0, 0, -10});
    // The half taken below is an integer division, so only an even health gives a fill of exactly
    // 0.5; 101 would leave 51 of 101.
    ASSERT_EQ(unit.Health() % 2, 0);
    Frames(1);
    EXPECT_TRUE(BarShown(unit));
    EXPECT_FLOAT_EQ(Bar(unit).FillAmount(), 1.0f);
    const int full = unit.Health();
    unit.TakeDamage(nullptr, full / 2);
    Frames(1);
    EXPECT_FLOAT_EQ(Bar(unit).FillAmount(), 0.5f);
    // Takes all but one point, the smallest share a living unit can show.
    unit.TakeDamage(nullptr, unit.Health() - 1);
    Frames(1);
    EXPECT_TRUE(BarShown(unit)) << "one point left still shows";
    EXPECT_FLOAT_EQ(Bar(unit).FillAmount(), 1.0f / static_cast<float>(full));
  }
  Unit& dying = Player("Fighter", {5, 0, -10});
  dying.TakeDamage(nullptr, dying.Health());
  Frames(1);
  EXPECT_FALSE(BarShown(dying));
}

TEST_F(UnitLife, AComputerUnitTakesItsRealLookAndShowsItsBarWhenReady) {
  Unit& enemy = Enemy("Fighter", {0, 0, 10});
  const engine::Material& spawning =
      Runtime->Service<engine::AssetDatabase>().Load<engine::Material>("Units/Materials/EnemySpawning.json");
  const engine::Material& real =
      Runtime->Service<engine::AssetDatabase>().Load<engine::Material>("Units/Materials/Enemy.json");
  // Compares addresses, not contents: each renderer under Tier0 must hold exactly one material,
  // the very object that Load returned.
  auto looks = [&](const engine::Material& m) {
    for (engine::MeshRenderer* r :
         enemy.gameObject()->FindChild("Tier0")->GetComponentsInChildren<engine::MeshRenderer>())
      if (r->Materials.size() != 1 || r->FirstMaterial() != &m) return false;
    return true;
  };
  // A computer unit becomes ready after 1.25 seconds; 1.2 falls just before that and the next 0.1
  // passes it.
  Seconds(1.2);
  EXPECT_TRUE(looks(spawning));
  EXPECT_FALSE(BarShown(enemy));
  Seconds(0.1);
  EXPECT_TRUE(looks(real));
  EXPECT_TRUE(BarShown(enemy));
  EXPECT_FLOAT_EQ(Bar(enemy).FillAmount(), 1.0f);
}

TEST_F(UnitLife, ATemplateTakesTheCostOfThePlayersCurrentLevel) {
  // This is the template itself, not a unit spawned from it, so the test calls SetupLevelStats by
  // hand after each change of level.
  Unit& shown = *Template("PlayerWall").GetComponent<Unit>();
  Progression->UnitLevels[UnitType::WALL] = 12;
  shown.SetupLevelStats();
  EXPECT_EQ(shown.EnergyCost(), Progression->GetUnitStats(UnitType::WALL, 12)->EnergyCost);
  // Going back down shows that the cost is set anew for the level and does not only rise.
  Progression->UnitLevels[UnitType::WALL] = 1;
  shown.SetupLevelStats();
  EXPECT_EQ(shown.EnergyCost(), Progression->GetUnitStats(UnitType::WALL, 1)->EnergyCost);
  // If both levels cost the same, a cost left over from the first call would pass the second
  // check.
  EXPECT_NE(Progression->GetUnitStats(UnitType::WALL, 12)->EnergyCost,
            Progression->GetUnitStats(UnitType::WALL, 1)->EnergyCost);
}
