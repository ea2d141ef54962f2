#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/core/GameTypes.h"
#include "game/core/Singleton.h"
#include "game/ui/CustomAnimation.h"

namespace quorvel {

// The head-up display of the manager scene.
class UIManager : public Singleton<UIManager> {
 public:
  engine::Ref<engine::GameObject> blackScreenFading;
  engine::Ref<engine::Text> textMessage;
  engine::Ref<engine::GameObject> panelSettings;
  engine::Ref<engine::GameObject> buttonSetting;
  engine::Ref<engine::Text> textGolds;
  engine::Ref<engine::Text> textGems;
  CustomAnimation animator;

  template <class V>
  void Fields(V& v) {
    v("blackScreenFading", blackScreenFading);
    v("textMessage", textMessage);
    v("panelSettings", panelSettings);
    v("buttonSetting", buttonSetting);
    v("textGolds", textGolds);
    v("textGems", textGems);
  }

  void Awake() override;
  void Start() override;
  void Update() override;

  // The counter of the resource shows the amount (gold in its short form); the battle panels refresh.
  void UpdateUiResource(ResourceType resourceType, int ammount);
  // Short gold text: 9999, 10K, 999.9K (the tenth is cut), 1M.
  static std::string FormatGoldString(int gold);
  static std::string FormatGoldString(int realGold, int divider, const std::string& letter);
  void DisplayMessage(const std::string& message);
  void OnButtonSettingsClick();
  void OnButtonCloseSettings();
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
