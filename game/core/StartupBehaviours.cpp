/*
 * Sets the target frame rate to 60 and keeps the first SDKInitializer's object alive across scene
 * loads.
 */
#include "game/core/StartupBehaviours.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/runtime/Engine.h"

namespace quorvel {

void ApplicationConfig::Awake() { engine::Application::SetTargetFrameRate(60); }

void SDKInitializer::Awake() {
  if (!Instance) {
    engine::SceneManager::DontDestroyOnLoad(*gameObject());
    // Later instances compare themselves with this reference and destroy their objects.
    Instance = engine::Ref<SDKInitializer>(this);
  } else if (Instance.Get() != this) {
    engine::Destroy(gameObject());
  }
}

}  // namespace quorvel
