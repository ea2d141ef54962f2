#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"

namespace quorvel {

// The head-up display of the manager scene.
class UIManager : public Singleton<UIManager> {
 public:
  engine::Ref<engine::GameObject> blackScreenFading;

  template <class V>
  void Fields(V& v) {
    v("blackScreenFading", blackScreenFading);
  }

  void Awake() override;
  void Start() override;
  // Makes the full-screen black cover opaque at once.
  void ShowBlackScreen();
  // Plays the cover's fade-out animation from its start.
  void FadeOutBlackScreen();

  // The settings panel's sound and vibration switches are bound to these.
  void SetSoundOn();
  void SetSoundOff();
  void SetHapticOn();
  void SetHapticOff();
  // The notification consent question shows nothing on screen.
  void ShowNotificationConsentPopup() {}
  void CloseNotificationConsentPopup() {}
};

}  // namespace quorvel
