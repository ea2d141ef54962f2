#pragma once
#include <string>

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameTypes.h"
#include "game/core/Singleton.h"
#include "game/services/OnOffButtonManager.h"
#include "game/ui/CustomAnimation.h"
#include "game/ui/LevelDisplayUpdater.h"
#include "game/ui/UIOnboardingManager.h"

namespace quorvel {

// The head-up display of the manager scene. It also gives every button and switch of the game the
// same click (and a button that cannot be used now a soft refusal), and veils the screen while the
// game is in the background.
class UIManager : public Singleton<UIManager> {
 public:
  engine::Ref<engine::GameObject> blackScreenFading;
  engine::Ref<engine::Text> textMessage;
  engine::Ref<engine::GameObject> panelSettings;
  engine::Ref<engine::GameObject> buttonSetting;
  engine::Ref<engine::Text> textGolds;
  engine::Ref<engine::Text> textGems;
  engine::Ref<engine::GameObject> panelOnboarding;
  engine::Ref<engine::GameObject> panelLevelProgress;
  engine::Ref<LevelDisplayUpdater> levelTextUpdater;
  engine::Ref<engine::GameObject> panelShop;
  engine::Ref<engine::GameObject> panelNoAds;
  engine::Ref<engine::GameObject> panelAds;
  engine::Ref<engine::GameObject> panelGolds;
  engine::Ref<engine::GameObject> panelGems;
  engine::Ref<engine::GameObject> panelWinLevel;
  engine::Ref<engine::GameObject> panelFailLevel;
  engine::Ref<engine::Text> textCoinEarnedWin;
  engine::Ref<engine::Text> textCoinEarnedFail;
  engine::Ref<engine::GameObject> buttonRetry;
  engine::Ref<engine::GameObject> buttonNextLevel;
  engine::Ref<engine::Button> buttonClaimWin;
  engine::Ref<engine::Button> buttonClaimFail;
  // Shown while the game is out of focus: "PAUSED" over a dimmed screen.
  engine::Ref<engine::GameObject> panelPaused;
  // The settings switches whose stored choice holds from launch, before the settings panel is ever
  // opened: sound and vibration.
  std::vector<engine::Ref<OnOffButtonManager>> switchesAppliedAtLaunch;
  CustomAnimation animator;

  template <class V>
  void Fields(V& v) {
    v("blackScreenFading", blackScreenFading);
    v("textMessage", textMessage);
    v("panelSettings", panelSettings);
    v("buttonSetting", buttonSetting);
    v("textGolds", textGolds);
    v("textGems", textGems);
    v("panelOnboarding", panelOnboarding);
    v("panelLevelProgress", panelLevelProgress);
    v("levelTextUpdater", levelTextUpdater);
    v("panelShop", panelShop);
    v("panelNoAds", panelNoAds);
    v("panelAds", panelAds);
    v("panelGolds", panelGolds);
    v("panelGems", panelGems);
    v("panelWinLevel", panelWinLevel);
    v("panelFailLevel", panelFailLevel);
    v("textCoinEarnedWin", textCoinEarnedWin);
    v("textCoinEarnedFail", textCoinEarnedFail);
    v("buttonRetry", buttonRetry);
    v("buttonNextLevel", buttonNextLevel);
    v("buttonClaimWin", buttonClaimWin);
    v("buttonClaimFail", buttonClaimFail);
    v("UIOnboardingManager", uiOnboardingManager);
    v("panelPaused", panelPaused);
    v("switchesAppliedAtLaunch", switchesAppliedAtLaunch);
  }

  UIOnboardingManager* GetUIOnboardingManager() const { return uiOnboardingManager.Get(); }
  void StartPlayLevel();
  void WinLevelDisplay();
  void FailLevelDisplay();
  // Credits the reward the screen captured when it opened and returns to the between-levels display.
  void OnButtonClaimClick(bool win, int goldReward);
  void OnButtonNextLevelClick();
  void OnSDKInitialized_ShowPlayButton();
  void UpdateLevelText();
  void OnButtonShopClick();
  // While the fail screen is up: claims its reward as its claim button does, then plays the same
  // level again.
  void OnButtonRetryClick();
  void OnButtonNoAdsClick() {}

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The counter of the resource shows the amount (gold in its short form); the battle panels refresh.
  void UpdateUiResource(ResourceType resourceType, int ammount);
  // Short gold text: 9999, 10K, 999.9K (the tenth is cut), 1M.
  static std::string FormatGoldString(int gold);
  static std::string FormatGoldString(int realGold, int divider, const std::string& letter);
  void DisplayMessage(const std::string& message);
  // The rows of the screen, in pixels from its bottom (lowest, highest), that the HUD leaves to the
  // battlefield while a level runs: above the cards and the energy bar, below the counters and the
  // bomb's progress bar (the settings button stands beside that bar, never lower). The whole screen
  // where a panel is missing.
  glm::vec2 BattlefieldRows() const;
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

 private:
  engine::Sequence LateInit();
  // Shows a result screen with the reward it will credit; its claim button gets one listener.
  void OpenResultScreen(bool win);

  engine::Ref<UIOnboardingManager> uiOnboardingManager;
  engine::Event<engine::Button&>::ListenerId clickListener = 0;
  engine::Event<engine::Button&>::ListenerId refusalListener = 0;
  engine::Event<bool>::ListenerId focusListener = 0;
};

}  // namespace quorvel
