/*
 * Feeds the game broken content from a temporary folder and expects a ContentError that names the
 * place of the mistake. Both checks happen while a component comes to life, so a test must have
 * its files or fields ready before that moment.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/core/GameObject.h"
#include "game/core/GameRegistration.h"
#include "game/levels/LevelManager.h"
#include "game/units/UnitsManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace quorvel;

namespace {

// An assets folder of the test's own, with nothing in it but what a test writes.
class RefusedContent : public testing_support::EngineTest {
 protected:
  // `assets` is a member, so its folder already exists when this body passes on the path.
  RefusedContent() {
    RegisterGameTypes();
    Runtime->Service<AssetDatabase>().SetRoot(assets.Path());
  }
  testing_support::TempDir assets;
};

}  // namespace

TEST_F(RefusedContent, AUnitTemplateWithoutAUnitStopsTheGame) {
  testing_support::WriteFile(assets / "Units/Rock.json", R"({"type": "Template", "root": {"name": "Rock"}})");
  GameObject& registry = GameObject::Create("Registry", nullptr);
  // Kept inactive so that the component does not start on being added; the template list has to be
  // filled first.
  registry.SetActive(false);
  auto& units = registry.AddComponent<UnitsManager>();
  // Loading stands outside the try block: the file itself is accepted, and the refusal must come
  // from the registry.
  units.EnemyUnitTemplates.push_back(&Runtime->Service<AssetDatabase>().LoadTemplate("Units/Rock.json"));
  try {
    registry.SetActive(true);
    ADD_FAILURE() << "accepted a template without a Unit";
  } catch (const ContentError& e) {
    // The error carries the name of the template's root, not the path of its file, and the index
    // of the entry in the list.
    EXPECT_EQ(e.File, "Rock");
    EXPECT_EQ(e.Field, "ENEMY_UNIT_TEMPLATES[0]");
    EXPECT_NE(e.Reason.find("Unit"), std::string::npos);
  }
}

TEST_F(RefusedContent, ABunchSizeWithoutAPatternStopsTheGame) {
  // Every size from 2 to 7 except 6 gets a pattern, so the error can be pinned to one folder.
  for (int n : {2, 3, 4, 5, 7})
    testing_support::WriteFile(assets / ("Resources/Units/Patterns/" + std::to_string(n) + "/Line.json"),
                               R"({"type": "Template", "root": {"name": "Line", "children": [{"name": "A"}]}})");
  try {
    // This object is active, so adding the component is enough to start it and raise the error.
    GameObject::Create("Runner", nullptr).AddComponent<LevelManager>();
    ADD_FAILURE() << "accepted a missing pattern size";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.File, "Resources/Units/Patterns/6");
    EXPECT_NE(e.Reason.find("6"), std::string::npos);
  }
}
