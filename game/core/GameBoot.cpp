#include "game/core/GameBoot.h"

#include <filesystem>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Project.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/Platform.h"
#include "game/core/GameRegistration.h"
#include "game/i18n/I18N.h"

namespace quorvel {

namespace {
// The desktop's mouse pointer: a screen canvas on top of every other, holding the MouseCursorCustom.
constexpr const char* POINTER_TEMPLATE = "ui/MouseCursor.json";
}  // namespace

void BootGame(const BootOptions& options) {
  RegisterGameTypes();
  engine::LoadProjectSettings();
  engine::Application::SetDataFolder(options.dataFolder);
  engine::Engine::Current().Service<engine::PlatformServices>().language = engine::DeviceLanguage::Detect(options.lang);
  I18N::SetDeviceLanguageSource([] { return engine::Platform::DeviceLanguage(); });

  int first = 0;
  if (options.scene) {
    first = -1;
    for (int i = 0; i < engine::SceneManager::SceneCountInBuildSettings(); ++i)
      if (std::filesystem::path(engine::SceneManager::ScenePathByBuildIndex(i)).stem() == *options.scene) first = i;
    if (first < 0) throw engine::ContentError("build.json", "scenes", "no scene named \"" + *options.scene + "\"");
  }
  engine::SceneManager::LoadScene(first, engine::SceneManager::LoadMode::Single);
  if (options.mousePointer) {
    const engine::GameObject& pointer = engine::Engine::Current().Service<engine::AssetDatabase>().LoadTemplate(POINTER_TEMPLATE);
    engine::SceneManager::DontDestroyOnLoad(engine::Instantiate(pointer));
  }
}

}  // namespace quorvel
