#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Engine.h"

namespace quorvel {

// The single-instance base of the game's managers. T is the manager class itself. The first manager
// of a class to be created registers in `instance`; every later one destroys its own scene object
// (after the current frame) while the rest of its creation step still runs. The slot follows the
// registered manager: once that manager's object has been destroyed the slot is empty again, so a
// manager of a scene loaded anew registers in turn.
template <class T>
class Singleton : public engine::Behaviour {
 public:
  static inline engine::Ref<T> Instance;

 protected:
  Singleton() = default;

  virtual void SingletonRegister(T* newInstance) {
    if (Instance) {
      engine::Destroy(gameObject());
      return;
    }
    Instance = engine::Ref<T>(newInstance);
  }
};

}  // namespace quorvel
