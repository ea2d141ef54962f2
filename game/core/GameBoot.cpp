#include "game/core/GameBoot.h"

#include <filesystem>

#include "engine/assets/ContentError.h"
#include "engine/assets/Project.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/Platform.h"
#include "game/core/GameRegistration.h"
#include "game/i18n/I18N.h"

namespace quorvel {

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
}

}  // namespace quorvel
