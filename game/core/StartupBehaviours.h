#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace quorvel {

// Sets the frame rate the game runs at.
class ApplicationConfig : public engine::Behaviour {
 public:
  template <class V>
  void Fields(V&) {}
  void Awake() override;
};

// Keeps one instance across scene loads; a later one destroys itself.
class SDKInitializer : public engine::Behaviour {
 public:
  static inline engine::Ref<SDKInitializer> Instance;
  template <class V>
  void Fields(V&) {}
  void Awake() override;
};

// A placeholder for a phone's tracking-consent prompt; does nothing.
class IOSATTracking : public engine::Behaviour {
 public:
  template <class V>
  void Fields(V&) {}
};

// The engine layer numbers of the project, as constants.
class Layers : public engine::Behaviour {
 public:
  static constexpr int DEFAULT = 0;
  static constexpr int UI = 5;
  static constexpr int PLAYER = 6;
  static constexpr int STACKABLE = 7;
  static constexpr int StackableHolder = 8;
  template <class V>
  void Fields(V&) {}
};

}  // namespace quorvel
