/*
 * Checks a healer assembled by hand: how it behaves with no statistics records, and what it shows
 * when its level asks for a tier it has no object for. Both tests build the unit through the
 * fixture and then call InitUnit themselves, because MakeHealer sets no level.
 */
#include <gtest/gtest.h>

#include "game/units/Healer.h"
#include "tests/support/BattleFixture.h"

using namespace quorvel;
using Battle = testing_support::BattleWithoutArena;
using testing_support::SetField;

namespace {

// No template, card or level uses the healer, so it is built here the way a designer would.
class HealerTest : public Battle {
 protected:
  Healer& MakeHealer(glm::vec3 position, int tierObjects) {
    engine::GameObject& root = engine::GameObject::Create("Healer");
    root.transform().SetPosition(position);
    // The object stays inactive until its fields are filled in, so the healer is never active half
    // configured.
    root.SetActive(false);
    std::vector<engine::Ref<engine::GameObject>> tiers;
    for (int i = 0; i < tierObjects; ++i) {
      engine::GameObject& tier = engine::GameObject::Create("Tier" + std::to_string(i), &root.transform());
      tier.AddComponent<engine::Animator>();
      tiers.emplace_back(&tier);
    }
    Healer& healer = root.AddComponent<Healer>();
    SetField(healer, "unitType", UnitType::HEALER);
    SetField(healer, "Health", 40);
    SetField(healer, "TierObjects", tiers);
    healer.DetectionRange = 20;
    root.SetActive(true);
    healer.SetupEvents();
    Units->AddUnit(&healer);
    return healer;
  }
};

}  // namespace

TEST_F(HealerTest, WithoutRecordsItKeepsItsOwnValuesAndItsStepDoesNothing) {
  // Ready and two units away, well inside the healer's range of 20, so distance cannot be why no
  // target is chosen.
  Enemy("Wall", {0, 0, 2});
  UntilReady();
  Healer& healer = MakeHealer({0, 0, 0}, 4);
  healer.InitUnit(1);  // the healer has no statistics records
  EXPECT_EQ(healer.Health(), 40);
  EXPECT_FLOAT_EQ(healer.DetectionRange, 20);
  Seconds(1);
  EXPECT_EQ(healer.CurrentTarget(), nullptr);
  EXPECT_EQ(healer.transform().Position(), glm::vec3(0, 0, 0));
  const engine::Animator& animator = AnimatorOf(healer);
  EXPECT_FLOAT_EQ(animator.GetFloat("Velocity"), 0);
  EXPECT_FALSE(animator.GetTrigger("Attack"));
  EXPECT_FALSE(animator.GetBool("Attack"));
}

TEST_F(HealerTest, ALevelBeyondItsTierObjectsShowsNoTierRatherThanReadPastTheList) {
  Healer& healer = MakeHealer({0, 0, 0}, 1);
  healer.InitUnit(8);  // tier 2, but only tier 0 exists
  // It does not fall back to the last tier it has: tier 0 is hidden as well.
  EXPECT_FALSE(healer.gameObject()->FindChild("Tier0")->activeSelf());
  EXPECT_TRUE(healer.Initialized());
  const engine::Ref<engine::GameObject> object(healer.gameObject());
  healer.Die();  // without an animator to play the death
  // Just past the one and a half seconds that a dead unit lies.
  Seconds(1.6);
  EXPECT_FALSE(object);
}
