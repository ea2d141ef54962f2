#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "tests/support/BattleFixture.h"

using namespace engine;
using namespace quorvel;
using namespace testing_support;

namespace {

// The test battle's bomb with its two zones: the range (radius 4.5 around the bomb) and the wall
// killer (a 3 by 3 box at its centre). Units that only count in the range are put there directly.
class BombZones : public BattleFixture {
 protected:
  // A unit of `team` counted in the range without a body of its own.
  void Count(TEAM team, int n) {
    for (int i = 0; i < n; ++i) {
      TestUnit& u = MakeUnit(team, UnitType::FIGHTER, {30, 0, 50});
      Units->AddUnit(&u);
      LevelBomb->TriggerIn(&u);
    }
  }
  // A wall of `team` standing in the range just outside the killer.
  Unit* WallInRange(TEAM team) {
    Unit* wall = team == TEAM::AI ? SpawnComputer(UnitType::WALL, {0, 0, 3}) : nullptr;
    if (team == TEAM::PLAYER) {
      Energy->CurrentEnergy = 100;
      wall = UnitSpawner->CreateUnit({0, 0, -3}, TEAM::PLAYER, Units->FindUnitTemplate(UnitType::WALL, TEAM::PLAYER));
    }
    PlayFrames(1);
    EXPECT_TRUE(LevelBomb->IsUnitNearBomb(wall));
    return wall;
  }
  void IntoKiller(Unit& unit) {
    unit.transform().SetPosition({0, 0, 0.25f});
    PlayFrames(1);
  }
};

}  // namespace

TEST_F(BombZones, AWallEnteringTheKillerIsRemovedOnlyWhileItsSideLeadsAtTheBomb) {
  struct Case {
    TEAM wallSide;
    int players, computers;  // counted in the range besides the wall
    bool removed;
  };
  for (const Case& c : {Case{TEAM::PLAYER, 1, 0, true}, Case{TEAM::PLAYER, 0, 1, false},
                        Case{TEAM::PLAYER, 0, 2, false}, Case{TEAM::AI, 0, 0, true}, Case{TEAM::AI, 2, 1, false}}) {
    Units->RemoveAllUnits();
    LevelBomb->Reinit();
    PlayFrames(1);
    Ref<Unit> wall = WallInRange(c.wallSide);
    ASSERT_TRUE(wall);
    Count(TEAM::PLAYER, c.players);
    Count(TEAM::AI, c.computers);
    // A death would pay this bounty for a computer wall, and show the wall dead as it leaves.
    SetField(*wall, "EnergyOnKill", 15);
    Energy->CurrentEnergy = 10;
    std::vector<bool> deadWhenRemoved;
    TestUnit& enemy = MakeUnit(c.wallSide == TEAM::PLAYER ? TEAM::AI : TEAM::PLAYER, UnitType::FIGHTER, {30, 0, 50});
    Units->AddUnit(&enemy);
    enemy.OnUnitKilledCheckTargetStatus.AddListener([&](Unit* gone) { deadWhenRemoved.push_back(gone->IsDead()); });
    IntoKiller(*wall);
    EXPECT_EQ(!wall, c.removed) << c.players << " against " << c.computers;
    EXPECT_EQ(Units->ContainsUnit(wall.Get()), !c.removed);
    EXPECT_EQ(Energy->CurrentEnergy, 10) << "a removed wall does not die and pays nothing";
    EXPECT_EQ(deadWhenRemoved, std::vector<bool>(c.removed ? 1 : 0, false)) << "removed, not killed";
  }
}

TEST_F(BombZones, AWallAlreadyInsideStaysWhenItsSideTakesTheLead) {
  Ref<Unit> wall = WallInRange(TEAM::PLAYER);
  Count(TEAM::AI, 1);
  IntoKiller(*wall);
  ASSERT_TRUE(wall);
  Count(TEAM::PLAYER, 2);
  PlayFrames(10);
  EXPECT_TRUE(wall) << "the killer asks only when a body enters";
}

TEST_F(BombZones, FightersAndGunnersEnteringTheKillerAreNeverTouched) {
  Count(TEAM::PLAYER, 3);
  Energy->CurrentEnergy = 100;
  for (UnitType type : {UnitType::FIGHTER, UnitType::GUNNER}) {
    Ref<Unit> unit = UnitSpawner->CreateUnit({0, 0, 0}, TEAM::PLAYER, Units->FindUnitTemplate(type, TEAM::PLAYER));
    PlayFrames(2);
    EXPECT_TRUE(unit);
    EXPECT_TRUE(Units->ContainsUnit(unit.Get()));
    EXPECT_TRUE(LevelBomb->IsUnitNearBomb(unit.Get()));
  }
}

TEST_F(BombZones, TheRangeFollowsBodiesInAndOutButOnlyOnTheUnitsOwnObject) {
  TestUnit& own = MakeUnit(TEAM::AI, UnitType::WALL, {0, 0, 12});
  own.gameObject()->AddComponent<CapsuleCollider>().Center = {0, 1, 0};
  TestUnit& nested = MakeUnit(TEAM::AI, UnitType::WALL, {2, 0, 12});
  GameObject& body = GameObject::Create("Body", &nested.transform());
  body.AddComponent<CapsuleCollider>().Center = {0, 1, 0};
  Units->AddUnit(&own);
  Units->AddUnit(&nested);
  PlayFrames(1);
  ASSERT_TRUE(LevelBomb->UnitsInRange().empty());

  own.transform().SetPosition({0, 0, 2.5f});
  nested.transform().SetPosition({0.5f, 0, 0});  // deep inside both zones
  PlayFrames(1);
  EXPECT_TRUE(LevelBomb->IsUnitNearBomb(&own));
  EXPECT_FALSE(LevelBomb->IsUnitNearBomb(&nested)) << "a collider on a child is not the unit's";
  EXPECT_TRUE(Units->ContainsUnit(&nested)) << "nor does the killer see it";

  own.transform().SetPosition({0, 0, 12});
  PlayFrames(1);
  EXPECT_FALSE(LevelBomb->IsUnitNearBomb(&own));
}
