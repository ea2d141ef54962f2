/*
 * Tests how the main manager brings up and reloads the battle scene beside the first scene. The
 * fixture writes small scene files and a fade clip into a temporary asset root, and each test then
 * loads scenes by build index and steps frames to watch loads, unloads and the black cover happen
 * in order. The managers are reached through static Instance references, which are set once the
 * first scene has loaded.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/GameRegistration.h"
#include "game/core/MainManager.h"
#include "game/core/StartupBehaviours.h"
#include "game/ui/UIManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace quorvel;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// A first scene with the main manager (and optionally a HUD with a black cover), a filler scene and a
// battle scene at build index 2, each battle scene carrying an SDKInitializer.
class SceneFlow : public testing_support::EngineTest {
 protected:
  // Has to run before a test loads any scene: it registers the component types that the scene
  // files name, sets the asset root and fills the build list.
  void Write(bool withHud) {
    RegisterGameTypes();
    Runtime->Service<AssetDatabase>().SetRoot(dir.Path());
    // Alpha falls from 1 to 0 over half a second, so playing this clip uncovers the screen.
    WriteFile(
        dir / "clips/fade.clip",
        R"({"length": 0.5, "tracks": [{"part": ".", "alpha": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0}]}]})");
    // The text starts with a comma because it is spliced in after the last object of the main
    // scene's list.
    std::string hud = withHud ? R"(,
      {"name": "HUD", "components": [{"type": "UIManager", "blackScreenFading": "Cover"}]},
      {"name": "Cover", "components": [{"type": "CanvasGroup", "alpha": 1},
                                       {"type": "Animation", "clip": "@clips/fade.clip"}]})"
                              : "";
    WriteFile(dir / "scenes/Main.json", R"({"type": "Scene", "objects": [
      {"name": "MainManager", "components": [{"type": "MainManager"}]},
      {"name": "SDK", "components": [{"type": "SDKInitializer"}]},
      {"name": "Config", "components": [{"type": "ApplicationConfig"}]})" +
                                            hud + "]}");
    WriteFile(dir / "scenes/Other.json", R"({"type": "Scene", "objects": []})");
    WriteFile(dir / "scenes/Battle.json", R"({"type": "Scene", "objects": [
      {"name": "Arena"}, {"name": "SDK", "components": [{"type": "SDKInitializer"}]}]})");
    // The position in this list is the build index: Main is 0, Other is 1 and Battle is 2.
    SceneManager::SetBuildList({"scenes/Main.json", "scenes/Other.json", "scenes/Battle.json"});
  }
  TempDir dir;
};

}  // namespace

TEST_F(SceneFlow, LaunchLoadsTheBattleSceneOnceBesideTheFirstAndMakesItActive) {
  Write(false);
  SceneManager::LoadScene(0);
  EXPECT_EQ(Application::TargetFrameRate(), 60);
  // No frame has run yet, so the scene type still has its starting value 0; it becomes BATTLESCENE
  // during the frames below.
  EXPECT_EQ(static_cast<int>(MainManager::Instance->CurrentGameSceneType), 0);
  Frames(3);
  EXPECT_EQ(SceneManager::SceneCount(), 2);
  EXPECT_TRUE(SceneManager::GetSceneByBuildIndex(0));
  EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), 2);
  EXPECT_EQ(MainManager::Instance->CurrentGameSceneType, GameSceneType::BATTLESCENE);
}

TEST_F(SceneFlow, SecondSdkInitializerDestroysItselfAndTheFirstSurvivesSceneChanges) {
  Write(false);
  SceneManager::LoadScene(0);
  Ref<SDKInitializer> first = SDKInitializer::Instance;
  ASSERT_TRUE(first);
  Frames(3);  // the battle scene arrived with a second one
  EXPECT_EQ(SDKInitializer::Instance, first);
  // Both scene files contain an object named SDK. The one that came with the battle scene is gone,
  // while the first lives on in the kept scene, which reloading does not unload.
  EXPECT_EQ(SceneManager::GetSceneByBuildIndex(2)->Find("SDK"), nullptr);
  MainManager::Instance->LoadScene(GameSceneType::BATTLESCENE);
  Frames(5);
  EXPECT_TRUE(first);
  EXPECT_EQ(first->gameObject()->scene(), &SceneManager::KeptScene());
}

TEST_F(SceneFlow, ReloadingTheBattleSceneCoversUnloadsFullyThenFadesOut) {
  Write(true);
  SceneManager::LoadScene(0);
  Frames(3);
  Scene* oldBattle = SceneManager::GetSceneByBuildIndex(2);
  ASSERT_TRUE(oldBattle);
  // The Ref turns false once the scene is destroyed, so the unload is checked through it and not
  // through the raw pointer, which would dangle by then.
  Ref<Scene> old(oldBattle);
  auto* cover = UIManager::Instance->BlackScreenFading->GetComponent<CanvasGroup>();
  auto* fade = UIManager::Instance->BlackScreenFading->GetComponent<Animation>();
  // Lets the launch fade finish, so that an alpha of 1 after the reload call can only come from
  // that call.
  Frames(60);
  EXPECT_FLOAT_EQ(cover->Alpha, 0.0f);

  MainManager::Instance->LoadScene(GameSceneType::BATTLESCENE);
  // No frame runs between the call and these checks: the cover and the switch of active scene take
  // effect at once.
  EXPECT_FLOAT_EQ(cover->Alpha, 1.0f);
  EXPECT_EQ(&SceneManager::GetActiveScene(), MainManager::Instance->gameObject()->scene());
  Frames(1);  // the unload lands
  EXPECT_FALSE(old);
  EXPECT_EQ(SceneManager::SceneCount(), 1);
  // The fade must wait for the new scene, or the player would see the gap between unload and load.
  EXPECT_FALSE(fade->IsPlaying());
  Frames(2);  // then the load
  ASSERT_TRUE(SceneManager::GetSceneByBuildIndex(2));
  EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), 2);
  EXPECT_TRUE(fade->IsPlaying());
  Frames(40);
  EXPECT_FLOAT_EQ(cover->Alpha, 0.0f);
}

TEST_F(SceneFlow, WithTwoScenesLoadedAtLaunchNothingMoreIsLoaded) {
  Write(false);
  // The battle scene is loaded first and stays active when the main scene joins it additively. The
  // count of 2 then shows that the manager adds no second battle scene.
  SceneManager::LoadScene(2);
  SceneManager::LoadScene(0, SceneManager::LoadMode::Additive);
  Frames(2);
  EXPECT_EQ(SceneManager::SceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), 2);
  EXPECT_EQ(MainManager::Instance->CurrentGameSceneType, GameSceneType::BATTLESCENE);
}
