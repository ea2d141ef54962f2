#pragma once
#include "engine/core/Find.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "game/core/tessel/TesselBehaviour.h"

namespace Tessel {

// A lazily found single instance: Instance answers the cached object, looking up the first loaded,
// active object of class T again whenever the cache is absent or destroyed. Never creates one.
template <class T>
class Singleton : public TesselBehaviour {
 public:
  static T* Instance() {
    if (!Cached) Cached = engine::Ref<T>(engine::FindObjectOfType<T>());
    return Cached.Get();
  }

 private:
  static inline engine::Ref<T> Cached;
};

// The same, and the object survives scene loads; a later duplicate destroys itself when created.
template <class T>
class SingletonPersist : public TesselBehaviour {
 public:
  static T* Instance() {
    if (!Cached) Cached = engine::Ref<T>(engine::FindObjectOfType<T>());
    return Cached.Get();
  }

 protected:
  void OnCreate() override {
    TesselBehaviour::OnCreate();
    T* found = Instance();
    if (found && found->gameObject() != gameObject()) {
      engine::Destroy(gameObject());
      return;
    }
    engine::SceneManager::DontDestroyOnLoad(*gameObject());
  }

 private:
  static inline engine::Ref<T> Cached;
};

}  // namespace Tessel
