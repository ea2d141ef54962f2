/*
 * Checks the unit templates of both sides against a table of expected kind and team, then casts
 * rays at units created from the player kinds. The first test runs one shared set of checks on
 * each template root and branches only where walls, fighters, gunners or the two teams differ. It
 * reads some of the unit's fields by name through GetField, so renaming such a field means
 * changing the string here too. The second test handles one live unit at a time, removing it
 * before the next is created.
 */
#include <gtest/gtest.h>

#include "engine/assets/ObjectReader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "game/units/Fighter.h"
#include "game/units/Gunner.h"
#include "game/units/Wall.h"
#include "tests/support/BattleFixture.h"

using namespace quorvel;
using Battle = testing_support::BattleWithoutArena;
using engine::GameObject;
using engine::Ref;
using testing_support::GetField;

namespace {

class UnitTemplates : public Battle {};

// Whether `object` lies under `ancestor`.
bool Under(const GameObject* object, const GameObject* ancestor) {
  // The walk starts at the object itself, so an object counts as lying under itself, and a null
  // object gives false.
  for (const GameObject* g = object; g; g = g->Parent())
    if (g == ancestor) return true;
  return false;
}

}  // namespace

TEST_F(UnitTemplates, EachSideHasAFighterAGunnerAndAWallMadeTheSameWay) {
  struct Case {
    const char* name;
    UnitType type;
    TEAM team;
  };
  const Case cases[] = {
      {"PlayerFighter", UnitType::FIGHTER, TEAM::PLAYER}, {"PlayerGunner", UnitType::GUNNER, TEAM::PLAYER},
      {"PlayerWall", UnitType::WALL, TEAM::PLAYER},       {"EnemyFighter", UnitType::FIGHTER, TEAM::AI},
      {"EnemyGunner", UnitType::GUNNER, TEAM::AI},        {"EnemyWall", UnitType::WALL, TEAM::AI},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& root = Template(c.name);
    Unit* unit = root.GetComponent<Unit>();
    // A failed ASSERT leaves the whole test, not just this pass of the loop, so later templates go
    // unchecked.
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->unitType(), c.type);
    EXPECT_EQ(unit->Team, c.team);
    EXPECT_EQ(root.Layer(), engine::LayerMask::NameToLayer("Unit"));
    // Comparing two booleans checks both directions: a wall must have no agent, and the other
    // kinds must have one.
    EXPECT_EQ(root.GetComponent<engine::NavMeshAgent>() != nullptr, c.type != UnitType::WALL);
    // The body that the bomb's zones see, on the unit's own object.
    const engine::Collider* body = c.type == UnitType::WALL
                                       ? static_cast<engine::Collider*>(root.GetComponent<engine::BoxCollider>())
                                       : root.GetComponent<engine::CapsuleCollider>();
    // A wall with only a capsule, or a fighter with only a box, leaves this null.
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->IsTrigger);
    EXPECT_TRUE(GetField<Ref<engine::Material>>(*unit, "RealMaterial"));

    const auto tiers = GetField<std::vector<Ref<GameObject>>>(*unit, "TierObjects");
    // The size check must be fatal, because the fighter and gunner blocks below index tiers from 0
    // to 3.
    ASSERT_EQ(tiers.size(), 4u);
    for (const Ref<GameObject>& tier : tiers) {
      ASSERT_TRUE(tier);
      EXPECT_EQ(tier->Parent(), &root);
      const engine::Animator* animator = tier->GetComponent<engine::Animator>();
      ASSERT_NE(animator, nullptr);
      EXPECT_TRUE(animator->Controller);
      EXPECT_FALSE(tier->GetComponentsInChildren<engine::MeshRenderer>(true).empty());
    }

    const auto fill = GetField<Ref<engine::Image>>(*unit, "HealthBar");
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->ImageType, engine::Image::Type::Filled);
    // The expected nesting is root, then the canvas object, then the fill image.
    const GameObject* bar = fill->gameObject()->Parent();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Parent(), &root);
    ASSERT_NE(bar->GetComponent<engine::Canvas>(), nullptr);
    EXPECT_EQ(bar->GetComponent<engine::Canvas>()->Mode, engine::Canvas::RenderMode::WorldSpace);
    // A computer unit shows its bar once it is ready.
    EXPECT_EQ(bar->activeSelf(), c.team == TEAM::PLAYER);

    const auto label = GetField<Ref<GameObject>>(*unit, "plusEnergyCanvas");
    const auto text = GetField<Ref<engine::Text>>(*unit, "plusEnergyText");
    // The label must exist for the computer side and be absent for the player side.
    EXPECT_EQ(static_cast<bool>(label), c.team == TEAM::AI);
    if (label) {
      EXPECT_FALSE(label->activeSelf());
      ASSERT_TRUE(text);
      EXPECT_TRUE(Under(text->gameObject(), label.Get()));
    }

    if (auto* fighter = dynamic_cast<Fighter*>(unit)) {
      ASSERT_EQ(fighter->SlashFxs.size(), 4u);
      for (size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(fighter->SlashFxs[i]);
        // Slots are matched by index: effect 2 must sit beneath tier 2, so one placed under
        // another tier fails even though it is inside the same unit.
        EXPECT_TRUE(Under(fighter->SlashFxs[i]->gameObject(), tiers[i].Get()));
        EXPECT_FALSE(fighter->SlashFxs[i]->PlayOnAwake);
      }
    }
    if (auto* gunner = dynamic_cast<Gunner*>(unit)) {
      ASSERT_EQ(gunner->ProjectileSpawns.size(), 4u);
      for (size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(gunner->ProjectileSpawns[i]);
        EXPECT_TRUE(Under(gunner->ProjectileSpawns[i]->gameObject(), tiers[i].Get()));
      }
      ASSERT_TRUE(gunner->ProjectileTemplate);
      EXPECT_NE(gunner->ProjectileTemplate->GetComponentInChildren<engine::MeshRenderer>(), nullptr);
    }
  }
}

TEST_F(UnitTemplates, ACreatedUnitsBodyIsOnTheUnitLayer) {
  for (const char* kind : {"Fighter", "Gunner", "Wall"}) {
    SCOPED_TRACE(kind);
    Unit& unit = Player(kind, {4, 0, -10});
    engine::RaycastHit hit;
    // The ray starts at height 10 and runs 20 down to -10, crossing the unit's position at height
    // 0.
    ASSERT_TRUE(engine::Physics::Raycast({4, 10, -10}, {0, -1, 0}, hit, 20, engine::LayerMask::GetMask("Unit")));
    EXPECT_EQ(hit.HitObject, unit.gameObject());
    EXPECT_FALSE(engine::Physics::Raycast({4, 10, -10}, {0, -1, 0}, 20, engine::LayerMask::GetMask("SpawnArea")));
    // The next kind is placed at the same spot, so a leftover body could be hit in its place.
    engine::Destroy(unit.gameObject());
    Frames(1);
  }
}
