#include "game/core/StartupBehaviours.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/runtime/Engine.h"

namespace quorvel {

void ApplicationConfig::Awake() { engine::Application::SetTargetFrameRate(60); }

void SDKInitializer::Awake() {
  if (!instance) {
    engine::SceneManager::DontDestroyOnLoad(*gameObject());
    instance = engine::Ref<SDKInitializer>(this);
  } else if (instance.Get() != this) {
    engine::Destroy(gameObject());
  }
}

}  // namespace quorvel
