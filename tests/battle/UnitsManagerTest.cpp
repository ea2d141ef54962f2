/*
 * Exercises the unit registry against a real bomb: joining and leaving the lists, the
 * notifications that go with a removal, and the lookup of templates and card pictures. The fixture
 * registers two units a side, and Listen logs removals into a shared list whose order the tests
 * compare. RemoveUnit informs enemies and the bomb but leaves the unit alive, whereas
 * RemoveAllUnits destroys units without telling anyone.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/sequence/Sequence.h"
#include "engine/ui/Sprite.h"
#include "game/bomb/Bomb.h"
#include "game/core/GameRegistration.h"
#include "game/progression/UnitsProgressionManager.h"
#include "game/units/UnitsManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestUnit.h"

using namespace engine;
using namespace quorvel;
using namespace testing_support;

namespace {

// Long enough to be still waiting when the unit is removed, so its end can only come from the
// removal.
Sequence WaitLong() { co_await WaitSeconds(100.0f); }

// A registry with a bomb between two lines, and two units of each side.
class Registry : public testing_support::EngineTest {
 protected:
  Registry() {
    RegisterGameTypes();
    GameObject& field = GameObject::Create("Field", nullptr);
    GameObject& playerLine = GameObject::Create("PlayerLine", &field.transform());
    playerLine.transform().SetPosition({0, 0, -10});
    GameObject& enemyLine = GameObject::Create("EnemyLine", &field.transform());
    enemyLine.transform().SetPosition({0, 0, 10});
    // Created at the origin, halfway between the lines at z -10 and 10; a reset has to bring it
    // back there.
    bomb = &GameObject::Create("Bomb", &field.transform()).AddComponent<Bomb>();
    SetField(*bomb, "PlayerFinishLine", Ref<Transform>(&playerLine.transform()));
    SetField(*bomb, "EnemyFinishLine", Ref<Transform>(&enemyLine.transform()));
    registry = &GameObject::Create("Registry", nullptr).AddComponent<UnitsManager>();
    SetField(*registry, "Bomb", Ref<Bomb>(bomb));
    // A braced list is evaluated from left to right, so the units are created and added in the
    // order p1, p2, a1, a2 that the tests rely on.
    for (TestUnit* u : {p1 = &MakeUnit(TEAM::PLAYER), p2 = &MakeUnit(TEAM::PLAYER), a1 = &MakeUnit(TEAM::AI),
                       a2 = &MakeUnit(TEAM::AI)})
      registry->AddUnit(u);
    Frames(1);
  }

  // Records every unit whose removal `listener` hears of.
  void Listen(Unit& listener) {
    // The handler keeps a reference to the listener, not a copy, so the logged address is that of
    // the unit itself.
    listener.OnUnitKilledCheckTargetStatus.AddListener([this, &listener](Unit* removed) {
      heard.push_back({&listener, removed});
    });
  }

  Bomb* bomb;
  UnitsManager* registry;
  TestUnit *p1, *p2, *a1, *a2;
  std::vector<std::pair<Unit*, Unit*>> heard;  // (listener, removed unit)
};

std::vector<Unit*> Live(const std::vector<Ref<Unit>>& list) {
  std::vector<Unit*> out;
  for (const Ref<Unit>& u : list) out.push_back(u.Get());
  return out;
}

}  // namespace

TEST_F(Registry, UnitsJoinTheListOfTheirSideInOrderOfCreation) {
  EXPECT_EQ(Live(registry->PlayerUnits()), (std::vector<Unit*>{p1, p2}));
  EXPECT_EQ(Live(registry->AIUnits()), (std::vector<Unit*>{a1, a2}));
  EXPECT_TRUE(registry->ContainsUnit(p1));
  EXPECT_TRUE(registry->ContainsUnit(a2));
  // Created but never added: being in the scene does not put a unit into the registry.
  EXPECT_FALSE(registry->ContainsUnit(&MakeUnit(TEAM::AI)));
  EXPECT_FALSE(registry->ContainsUnit(nullptr));
  EXPECT_EQ(registry->GetBomb(), bomb);
}

TEST_F(Registry, RemovingAUnitTellsEveryEnemyInOrderAndTheBombAndStopsItsSequences) {
  // p2 listens too, to prove that a unit of the removed one's own side hears nothing. The casts
  // give the list the single type Unit*.
  for (Unit* u : {static_cast<Unit*>(p2), static_cast<Unit*>(a1), static_cast<Unit*>(a2)}) Listen(*u);
  // Both sides stand near the bomb, so the test can tell forgetting p1 from forgetting everyone.
  bomb->TriggerIn(p1);
  bomb->TriggerIn(a1);
  p1->StartSequence(WaitLong());
  ASSERT_EQ(p1->RunningSequenceCount(), 1);

  registry->RemoveUnit(p1);
  EXPECT_EQ(Live(registry->PlayerUnits()), (std::vector<Unit*>{p2}));
  EXPECT_EQ(Live(registry->AIUnits()), (std::vector<Unit*>{a1, a2}));
  EXPECT_FALSE(registry->ContainsUnit(p1));
  EXPECT_EQ(heard, (std::vector<std::pair<Unit*, Unit*>>{{a1, p1}, {a2, p1}})) << "only the other side hears";
  EXPECT_FALSE(bomb->IsUnitNearBomb(p1));
  EXPECT_TRUE(bomb->IsUnitNearBomb(a1));
  EXPECT_EQ(p1->RunningSequenceCount(), 0);
  EXPECT_TRUE(Ref<Unit>(p1)) << "the registry does not destroy the unit";

  registry->RemoveUnit(p1);  // a second removal finds nothing and only repeats the notifications
  EXPECT_EQ(Live(registry->PlayerUnits()), (std::vector<Unit*>{p2}));
  // Two enemies heard each of the two removals, 2 * 2 = 4.
  EXPECT_EQ(heard.size(), 4u);
}

TEST_F(Registry, RemoveAllUnitsDestroysEveryUnitSilentlyAndReinitAlsoResetsTheBomb) {
  for (Unit* u : {static_cast<Unit*>(p1), static_cast<Unit*>(a1)}) Listen(*u);
  bomb->TriggerIn(a1);
  std::vector<Ref<Unit>> all = {p1, p2, a1, a2};
  registry->RemoveAllUnits();
  EXPECT_TRUE(registry->PlayerUnits().empty());
  EXPECT_TRUE(registry->AIUnits().empty());
  EXPECT_TRUE(heard.empty()) << "no event is raised";
  EXPECT_TRUE(bomb->IsUnitNearBomb(a1)) << "the bomb is not told";
  Frames(1);
  for (const Ref<Unit>& u : all) EXPECT_FALSE(u);

  // The template belongs to this test and not to a scene; the registry merely points at it.
  auto templateObject = std::make_unique<GameObject>("Template");
  registry->SelectedTemplate = templateObject.get();
  // A fresh unit is needed because the first four are gone by now.
  TestUnit& late = MakeUnit(TEAM::AI);
  registry->AddUnit(&late);
  bomb->TriggerIn(&late);
  bomb->transform().SetPosition({3, 0, 4});
  registry->Reinit();
  EXPECT_FALSE(registry->SelectedTemplate);
  EXPECT_TRUE(registry->AIUnits().empty());
  EXPECT_FALSE(bomb->IsUnitNearBomb(&late));
  EXPECT_EQ(bomb->transform().Position(), glm::vec3(0)) << "back where it was created";
}

TEST_F(Registry, TemplatesAreFoundByTypeInTheListOfTheSide) {
  // Owns the templates for the whole test, since the registry's lists hold plain pointers.
  std::vector<std::unique_ptr<GameObject>> templates;
  auto make = [&](UnitType type) {
    templates.push_back(std::make_unique<GameObject>("Template"));
    SetField(templates.back()->AddComponent<TestUnit>(), "unitType", type);
    return templates.back().get();
  };
  GameObject* playerFighter = make(UnitType::FIGHTER);
  GameObject* playerWall = make(UnitType::WALL);
  GameObject* secondWall = make(UnitType::WALL);
  GameObject* enemyGunner = make(UnitType::GUNNER);
  auto plain = std::make_unique<GameObject>("NoUnit");
  // An object without a Unit and a null come first, so the search has to step over both. Of the
  // two walls, the one listed earlier must win. The registry is already active, so these entries
  // do not meet the check made at its start.
  registry->PlayerUnitTemplates = {plain.get(), nullptr, playerFighter, playerWall, secondWall};
  registry->EnemyUnitTemplates = {enemyGunner};

  EXPECT_EQ(registry->FindUnitTemplate(UnitType::WALL, TEAM::PLAYER), playerWall);
  EXPECT_EQ(registry->FindUnitTemplate(UnitType::WALL, TEAM::AI), nullptr);
  EXPECT_EQ(registry->FindUnitTemplate(UnitType::GUNNER, TEAM::AI), enemyGunner);
  EXPECT_EQ(registry->FindUnitTemplate(UnitType::GUNNER, TEAM::PLAYER), nullptr);
  registry->SelectUnit(UnitType::FIGHTER, TEAM::PLAYER);
  EXPECT_EQ(registry->SelectedTemplate, playerFighter);
  // A type without a template clears the selection instead of leaving the fighter chosen.
  registry->SelectUnit(UnitType::HEALER, TEAM::PLAYER);
  EXPECT_FALSE(registry->SelectedTemplate);
}

TEST_F(Registry, CardPicturesAreFoundByLowerCaseTypeNameAndShownTier) {
  // The picture depends on the level stored here, so this component must exist before the first
  // lookup.
  auto& progression = GameObject::Create("Progression", nullptr).AddComponent<UnitsProgressionManager>();
  std::vector<std::unique_ptr<Sprite>> sprites;
  // "Fighter2" precedes both lower-case candidates and must still lose because of its capital. Of
  // the two tier 2 names, the earlier one wins.
  for (const char* name : {"gunner_2", "fighter1", "Fighter2", "fighter_tier2_a", "fighter_tier2_b", "wall3"}) {
    sprites.push_back(std::make_unique<Sprite>());
    sprites.back()->Name = name;
    registry->UnitSprites.push_back(sprites.back().get());
  }
  struct Case {
    UnitType type;
    int level;
    const char* expected;  // null: none
  };
  // Level 3 still shows tier 1, levels 4 and 5 show tier 2 and level 8 shows tier 3. A gunner at
  // level 15 is past tier 2, the only gunner picture listed, so nothing is found; no lower tier
  // steps in.
  for (const Case& c : {Case{UnitType::FIGHTER, 5, "fighter_tier2_a"}, Case{UnitType::FIGHTER, 3, "fighter1"},
                        Case{UnitType::WALL, 8, "wall3"}, Case{UnitType::GUNNER, 15, nullptr},
                        Case{UnitType::GUNNER, 4, "gunner_2"}, Case{UnitType::HEALER, 1, nullptr}}) {
    progression.UnitLevels[c.type] = c.level;
    Sprite* found = registry->FindUnitSprite(c.type);
    // Null is turned into "none" on both sides, so a mismatch prints readable names.
    EXPECT_EQ(found ? found->Name : std::string("none"), c.expected ? c.expected : "none")
        << EnumName(c.type) << " at level " << c.level;
  }
}
