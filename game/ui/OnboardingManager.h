#pragma once
#include "game/core/Singleton.h"

namespace quorvel {

// The tutorial's flags and flows.
class OnboardingManager : public Singleton<OnboardingManager> {
 public:
  // The player has drawn at least one unit since the app started; never reset while it runs.
  bool UnitsDrawn = false;

  template <class V>
  void Fields(V&) {}

  void Awake() override { SingletonRegister(this); }
};

}  // namespace quorvel
