/*
 * Drives the level decoration, theme choice and level display against a small scene built by the
 * Arena fixture. A level number goes in, as an argument or through the "LEVEL" preference, and the
 * tests read back the theme, floor materials, placed layouts, navigation mesh and display widgets.
 * Themes, materials and pictures are compared by address with the ones the fixture owns. Some
 * checks need frames stepped first, because old layouts leave and an existing mesh updates only as
 * frames pass.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/Navigation.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/levels/LevelDecorationManager.h"
#include "game/levels/ThemeManager.h"
#include "game/ui/LevelDisplayUpdater.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace quorvel;

namespace {

// Three themes with their own floor materials and pictures; the first has two obstacle layouts.
class Arena : public testing_support::EngineTest {
 protected:
  Arena() {
    themes = &GameObject::Create("Themes", nullptr).AddComponent<ThemeManager>();
    for (int i = 0; i < 3; ++i) {
      auto theme = std::make_unique<LevelTheme>();
      floorMaterials.push_back(std::make_unique<Material>());
      groundMaterials.push_back(std::make_unique<Material>());
      pictures.push_back(std::make_unique<Sprite>());
      theme->BaseFloorMaterial = floorMaterials.back().get();
      theme->BattlegroundFloorMaterial = groundMaterials.back().get();
      theme->UISprite = pictures.back().get();
      // The pointer is taken before the move below empties `theme`. Moving the unique_ptr leaves
      // the LevelTheme at the same address, so the pointer stays good.
      themes->Themes.push_back(theme.get());
      owned.push_back(std::move(theme));
    }
    // Two obstacle layouts, as template files: a rock in the middle of the field.
    const char* layout = R"({"type": "Template", "root": {"name": "Layout", "children": [
        {"name": "Rock", "components": [{"type": "NavMeshObstacle", "size": [8, 4, 8]}]}]}})";
    testing_support::WriteFile(content / "Layouts/A.json", layout);
    testing_support::WriteFile(content / "Layouts/B.json", layout);
    auto& database = Runtime->Service<AssetDatabase>();
    // The layouts were written under `content`, so the root has to point there before the relative
    // paths below can load.
    database.SetRoot(content.Path());
    for (const char* path : {"Layouts/A.json", "Layouts/B.json"})
      owned[0]->Obstacles.push_back(&database.LoadTemplate(path));
    GameObject& ground = GameObject::Create("Battleground", nullptr);
    ground.transform().SetLocalScale({4, 1, 12});  // 40 x 120, the arena's size
    battleground = &ground.AddComponent<MeshRenderer>();
    battleground->Mesh = "Plane";
    surface = &ground.AddComponent<NavMeshSurface>();
    GameObject& floor = GameObject::Create("Floor", nullptr);
    baseFloor = &floor.AddComponent<MeshRenderer>();
    decoration = &GameObject::Create("Decoration", nullptr).AddComponent<LevelDecorationManager>();
    decoration->NavigationSurfaces = {surface};
    decoration->BaseFloors = {baseFloor};
    decoration->Battleground = battleground;
    Frames(1);
  }
  // Both templates name their root "Layout", so a placed layout is found whichever file it came
  // from, as long as it stands at the scene's root.
  int LiveLayouts() {
    int n = 0;
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
      if (root->Name == "Layout") ++n;
    return n;
  }

  testing_support::TempDir content;
  ThemeManager* themes;
  // Owners of what the scene objects point to. Index i in each vector belongs to theme i, which is
  // how the tests name the material or picture they expect.
  std::vector<std::unique_ptr<LevelTheme>> owned;
  std::vector<std::unique_ptr<Material>> floorMaterials, groundMaterials;
  std::vector<std::unique_ptr<Sprite>> pictures;
  MeshRenderer* battleground;
  MeshRenderer* baseFloor;
  NavMeshSurface* surface;
  LevelDecorationManager* decoration;
};

}  // namespace

// The cases sit on both sides of each change and fit level / 9 % 3: 17 / 9 = 1 gives theme 1, and
// 27 / 9 = 3 wraps to theme 0. The next theme follows with the same wrap, so theme 2 leads to 0.
TEST_F(Arena, ThemesChangeEveryNineLevelsAndCycleThroughThree) {
  struct Case {
    int level, theme, next;
  };
  for (Case c :
       {Case{1, 0, 1}, Case{8, 0, 1}, Case{9, 1, 2}, Case{17, 1, 2}, Case{18, 2, 0}, Case{26, 2, 0}, Case{27, 0, 1}}) {
    EXPECT_EQ(LevelDecorationManager::GetTheme(c.level), owned[c.theme].get()) << c.level;
    EXPECT_EQ(LevelDecorationManager::GetNextTheme(c.level), owned[c.next].get()) << c.level;
  }
  themes->Themes.pop_back();  // two themes: the index is clamped to the last
  // 20 / 9 = 2 is one past the last remaining index, so theme 1 is expected. A wrap by the new
  // count would give 0.
  EXPECT_EQ(LevelDecorationManager::GetTheme(20), owned[1].get());
}

TEST_F(Arena, ALevelPaintsTheFloorsPlacesOneLayoutAndRebuildsTheMesh) {
  // The fixture assigns the surface but no mesh has been built, so the first call below takes the
  // build-at-once path and the second one the background path.
  EXPECT_FALSE(surface->HasNavMeshData());
  decoration->GenerateDecoration(1);
  EXPECT_EQ(battleground->FirstMaterial(), groundMaterials[0].get());
  EXPECT_EQ(baseFloor->Materials.size(), 1u);
  EXPECT_EQ(baseFloor->FirstMaterial(), floorMaterials[0].get());
  EXPECT_TRUE(surface->HasNavMeshData());  // the first time it is built at once
  NavMeshHit hit;
  EXPECT_FALSE(Navigation::SamplePosition({0, 0, 0}, hit, 0.5f, Navigation::AllAreas));  // under the rock
  // Inside the 40 x 120 ground, which reaches 20 in x and 60 in z from its centre, and well clear
  // of the rock.
  EXPECT_TRUE(Navigation::SamplePosition({15, 0, 40}, hit, 0.5f, Navigation::AllAreas));

  // A replay after a loss: the old layout goes at the end of the frame, a new one is placed, and the
  // existing mesh is updated in the background.
  decoration->GenerateDecoration(1);
  Frames(2);
  EXPECT_EQ(LiveLayouts(), 1);
  decoration->RemoveObstacles();  // the level is won
  Frames(1);
  EXPECT_EQ(LiveLayouts(), 0);
  // One operation comes back for the one surface registered in NavigationSurfaces. The mesh
  // without the rock can be sampled once that operation is done, hence the frames stepped first.
  auto operations = decoration->RecomputeNavMesh();
  ASSERT_EQ(operations.size(), 1u);
  Frames(2);
  EXPECT_TRUE(operations[0]->IsDone());
  EXPECT_TRUE(Navigation::SamplePosition({0, 0, 0}, hit, 0.5f, Navigation::AllAreas));  // the rock is gone
}

// Only theme 0 was given layouts. Level 9 picks theme 1, whose empty list must not stop the
// painting.
TEST_F(Arena, ThemeWithoutLayoutsStillPaintsAndStoredLevelChoosesTheFloor) {
  decoration->GenerateDecoration(9);
  Frames(1);
  EXPECT_EQ(LiveLayouts(), 0);
  EXPECT_EQ(battleground->FirstMaterial(), groundMaterials[1].get());
  // ManageFloorColors takes no level, so the preference must be set before the call: 19 / 9 = 2
  // selects the third theme's floor.
  PlayerPrefs::SetInt("LEVEL", 19);
  decoration->ManageFloorColors();
  EXPECT_EQ(baseFloor->FirstMaterial(), floorMaterials[2].get());
}

TEST_F(Arena, LevelDisplayShowsTheLevelItsThemesAndTheStepInTheRun) {
  GameObject& display = GameObject::Create("LevelDisplay", nullptr);
  auto& updater = display.AddComponent<LevelDisplayUpdater>();
  updater.CurrentLevelText = &GameObject::Create("Text", &display.transform()).AddComponent<Text>();
  updater.CurrentTierImage = &GameObject::Create("Current", &display.transform()).AddComponent<Image>();
  updater.NextTierImage = &GameObject::Create("Next", &display.transform()).AddComponent<Image>();
  updater.ProgressBar = &GameObject::Create("Slider", &display.transform()).AddComponent<Slider>();
  struct Case {
    int level;
    float value;
    int theme;
  };
  // The bar follows the place within a run of nine levels: 8 and 17 both leave remainder 8 and
  // show 0.725, while 1, 9 and 10, with remainders 1, 0 and 1, show 0.
  for (Case c : {Case{1, 0.0f, 0}, Case{2, 0.195f, 0}, Case{8, 0.725f, 0}, Case{9, 0.0f, 1}, Case{10, 0.0f, 1},
                 Case{17, 0.725f, 1}}) {
    PlayerPrefs::SetInt("LEVEL", c.level);
    updater.UpdateLevelDisplay();
    EXPECT_EQ(updater.CurrentLevelText->GetText(), "LEVEL " + std::to_string(c.level));
    EXPECT_FLOAT_EQ(updater.ProgressBar->Value(), c.value) << c.level;
    EXPECT_EQ(updater.CurrentTierImage->SourceSprite.Get(), pictures[c.theme].get()) << c.level;
    EXPECT_EQ(updater.NextTierImage->SourceSprite.Get(), pictures[(c.theme + 1) % 3].get()) << c.level;
  }
  // With no stored level the display must fall back to level 1.
  PlayerPrefs::DeleteKey("LEVEL");
  updater.UpdateLevelDisplay();
  EXPECT_EQ(updater.CurrentLevelText->GetText(), "LEVEL 1");
}
