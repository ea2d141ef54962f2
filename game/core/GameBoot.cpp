#include "game/core/GameBoot.h"

#include <filesystem>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Project.h"
#include "game/core/GameRegistration.h"
#include "game/core/GameTypes.h"
#include "game/i18n/I18N.h"

namespace quorvel {

namespace {
// The desktop's mouse pointer: a screen canvas on top of every other, holding the MouseCursorCustom.
constexpr const char* POINTER_TEMPLATE = "ui/MouseCursor.json";
}  // namespace

void BootGame(const BootOptions& options) {
  RegisterGameTypes();
  engine::LoadProjectSettings();
  // The main manager loads the battle scene by its build index and makes the last scene of the build
  // active: a build without it would start into a menu whose level never comes.
  const int battle = static_cast<int>(GameSceneType::BATTLESCENE);
  if (const int scenes = engine::SceneManager::SceneCountInBuildSettings(); scenes != battle + 1)
    throw engine::ContentError("build.json", "scenes",
                               "names " + std::to_string(scenes) + " scene" + (scenes == 1 ? "" : "s") +
                                   "; the game needs " + std::to_string(battle + 1) +
                                   ", the battle scene last at index " + std::to_string(battle));
  engine::Application::SetDataFolder(options.DataFolder);
  engine::Engine::Current().Service<engine::PlatformServices>().Language = engine::DeviceLanguage::Detect(options.Lang);
  I18N::SetDeviceLanguageSource([] { return engine::Platform::DeviceLanguage(); });

  if (!options.Scene) {
    engine::SceneManager::LoadScene(0, engine::SceneManager::LoadMode::Single);
  } else {
    // A scene of the build list by its name, else a scene file of that name beside them (a demo,
    // say), which keeps the battle scene the last of the build.
    std::string path = "scenes/" + *options.Scene + ".json";
    for (int i = 0; i < engine::SceneManager::SceneCountInBuildSettings(); ++i)
      if (std::filesystem::path(engine::SceneManager::ScenePathByBuildIndex(i)).stem() == *options.Scene)
        path = engine::SceneManager::ScenePathByBuildIndex(i);
    engine::SceneManager::LoadSceneFile(path, engine::SceneManager::LoadMode::Single);
  }
  if (options.MousePointer) {
    const engine::GameObject& pointer =
        engine::Engine::Current().Service<engine::AssetDatabase>().LoadTemplate(POINTER_TEMPLATE);
    engine::SceneManager::DontDestroyOnLoad(engine::Instantiate(pointer));
  }
}

}  // namespace quorvel
