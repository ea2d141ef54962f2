#pragma once
#include <array>
#include <string>

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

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
  engine::Ref<engine::GameObject> BlackScreenFading;
  engine::Ref<engine::Text> TextMessage;
  engine::Ref<engine::GameObject> PanelSettings;
  engine::Ref<engine::GameObject> ButtonSetting;
  engine::Ref<engine::Text> TextGolds;
  engine::Ref<engine::Text> TextGems;
  engine::Ref<engine::GameObject> PanelOnboarding;
  engine::Ref<engine::GameObject> PanelLevelProgress;
  engine::Ref<LevelDisplayUpdater> LevelTextUpdater;
  engine::Ref<engine::GameObject> PanelShop;
  engine::Ref<engine::GameObject> PanelNoAds;
  engine::Ref<engine::GameObject> PanelAds;
  engine::Ref<engine::GameObject> PanelGolds;
  engine::Ref<engine::GameObject> PanelGems;
  engine::Ref<engine::GameObject> PanelWinLevel;
  engine::Ref<engine::GameObject> PanelFailLevel;
  engine::Ref<engine::Text> TextCoinEarnedWin;
  engine::Ref<engine::Text> TextCoinEarnedFail;
  engine::Ref<engine::GameObject> ButtonRetry;
  engine::Ref<engine::GameObject> ButtonNextLevel;
  engine::Ref<engine::Button> ButtonClaimWin;
  engine::Ref<engine::Button> ButtonClaimFail;
  // Shown while the game is out of focus: "PAUSED" over a dimmed screen.
  engine::Ref<engine::GameObject> PanelPaused;
  // The settings switches whose stored choice holds from launch, before the settings panel is ever
  // opened: sound and vibration.
  std::vector<engine::Ref<OnOffButtonManager>> SwitchesAppliedAtLaunch;
  CustomAnimation Animator;

  template <class V>
  void Fields(V& v) {
    v("blackScreenFading", BlackScreenFading);
    v("textMessage", TextMessage);
    v("panelSettings", PanelSettings);
    v("buttonSetting", ButtonSetting);
    v("textGolds", TextGolds);
    v("textGems", TextGems);
    v("panelOnboarding", PanelOnboarding);
    v("panelLevelProgress", PanelLevelProgress);
    v("levelTextUpdater", LevelTextUpdater);
    v("panelShop", PanelShop);
    v("panelNoAds", PanelNoAds);
    v("panelAds", PanelAds);
    v("panelGolds", PanelGolds);
    v("panelGems", PanelGems);
    v("panelWinLevel", PanelWinLevel);
    v("panelFailLevel", PanelFailLevel);
    v("textCoinEarnedWin", TextCoinEarnedWin);
    v("textCoinEarnedFail", TextCoinEarnedFail);
    v("buttonRetry", ButtonRetry);
    v("buttonNextLevel", ButtonNextLevel);
    v("buttonClaimWin", ButtonClaimWin);
    v("buttonClaimFail", ButtonClaimFail);
    v("UIOnboardingManager", UiOnboardingManager);
    v("panelPaused", PanelPaused);
    v("switchesAppliedAtLaunch", SwitchesAppliedAtLaunch);
  }

  UIOnboardingManager* GetUIOnboardingManager() const { return UiOnboardingManager.Get(); }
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

  engine::Ref<UIOnboardingManager> UiOnboardingManager;
  engine::Event<engine::Button&>::ListenerId ClickListener = 0;
  engine::Event<engine::Button&>::ListenerId RefusalListener = 0;
  engine::Event<bool>::ListenerId FocusListener = 0;
  // For each panel BattlefieldRows reads, in its order: the rows last worked out, and the world
  // matrix and local rectangle they were worked out from, which are all they depend on. The rows
  // are asked for every frame; the panels stay where they are for most of a level.
  struct PanelRows {
    glm::mat4 Matrix{0.0f};
    glm::vec4 Local{0.0f};
    glm::vec2 Rows{0.0f};
    bool Known = false;
  };
  mutable std::array<PanelRows, 5> KeptRows;
};

}  // namespace quorvel
