#include "game/ui/UIManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/anim/Animation.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/progression/InventoryManager.h"
#include "game/services/AudioManager.h"
#include "game/services/GameSounds.h"
#include "game/ui/OnboardingManager.h"
#include "game/ui/UIGameManager.h"

namespace quorvel {

using engine::SetActive;

void UIManager::Awake() {
  SingletonRegister(this);
  if (instance.Get() != this) return;
  // Every button's click and refusal, wherever it is, sounds the same; the click comes after the
  // button's own action, so turning the sound on is heard and turning it off is not.
  engine::EventSystem& events = engine::Engine::Current().Service<engine::EventSystem>();
  clickListener = events.ButtonClicked.AddListener([](engine::Button&) { GameSounds::Play(GameSounds::BUTTON_CLICK); });
  refusalListener =
      events.ButtonRefused.AddListener([](engine::Button&) { GameSounds::Play(GameSounds::BUTTON_REFUSED); });
  focusListener =
      engine::Application::FocusChanged().AddListener([this](bool focused) { SetActive(panelPaused, !focused); });
}

void UIManager::Start() {
  // The stored sound and vibration choices hold from the first frame, whether or not the settings
  // panel (inactive until opened) has ever started its switches.
  for (const engine::Ref<OnOffButtonManager>& setting : switchesAppliedAtLaunch)
    if (setting) setting->ApplyStoredState();
  SetActive(panelPaused, !engine::Application::IsFocused());
  FadeOutBlackScreen();
  StartSequence(LateInit());
}

void UIManager::OnDestroy() {
  if (engine::EventSystem* events = engine::Engine::Current().FindService<engine::EventSystem>()) {
    if (clickListener) events->ButtonClicked.RemoveListener(clickListener);
    if (refusalListener) events->ButtonRefused.RemoveListener(refusalListener);
  }
  if (focusListener) engine::Application::FocusChanged().RemoveListener(focusListener);
}

engine::Sequence UIManager::LateInit() {
  // The battle scene has loaded once the game manager knows its level runner.
  co_await engine::WaitUntil([] { return GameManager::instance && GameManager::instance->LevelManager(); });
  UpdateLevelText();
  if (OnboardingManager::instance && OnboardingManager::instance->HasLostOnce() && UIGameManager::instance)
    UIGameManager::instance->ShowUpgradeUnitsPanel();
}

void UIManager::StartPlayLevel() {
  SetActive(panelLevelProgress, true);
  SetActive(buttonNextLevel, false);
  if (levelTextUpdater) levelTextUpdater->gameObject()->SetActive(false);
  if (UIGameManager* panels = UIGameManager::instance.Get()) {
    panels->HideUpgradeUnitsPanel();
    panels->ShowEnergySlider();
    panels->ShowSelectUnitsPanel();
    panels->Init();
  }
}

void UIManager::WinLevelDisplay() {
  GameSounds::Play(GameSounds::WIN);
  OpenResultScreen(true);
}
void UIManager::FailLevelDisplay() {
  GameSounds::Play(GameSounds::LOSS);
  OpenResultScreen(false);
}

void UIManager::OpenResultScreen(bool win) {
  SetActive(win ? buttonNextLevel : buttonRetry, true);
  SetActive(win ? panelWinLevel : panelFailLevel, true);
  SetActive(panelLevelProgress, false);
  if (UIGameManager* panels = UIGameManager::instance.Get()) {
    panels->HideEnergySlider();
    panels->HideSelectUnitsPanel();
  }
  const int gold = GameManager::instance ? GameManager::instance->GetGoldReward(win) : 0;
  if (const engine::Ref<engine::Text>& text = win ? textCoinEarnedWin : textCoinEarnedFail)
    text->SetText(std::to_string(gold));
  // Each opening replaces the claim listener, so rewards never stack.
  if (const engine::Ref<engine::Button>& claim = win ? buttonClaimWin : buttonClaimFail) {
    claim->onClick.RemoveAllListeners();
    claim->onClick.AddListener([this, win, gold] { OnButtonClaimClick(win, gold); });
  }
}

void UIManager::OnButtonClaimClick(bool /*win*/, int goldReward) {
  SetActive(panelWinLevel, false);
  SetActive(panelFailLevel, false);
  SetActive(buttonNextLevel, true);
  if (InventoryManager* inventory = InventoryManager::instance.Get()) {
    inventory->GainResource(goldReward, ResourceType::GOLD);
    OnboardingManager* onboarding = OnboardingManager::instance.Get();
    if (inventory->GetResourceAmmount(ResourceType::GOLD) >= 1 && onboarding && onboarding->HasLostOnce()) {
      onboarding->ShowUpgradeOnboarding();
      if (UIGameManager::instance) UIGameManager::instance->ShowUpgradeUnitsPanel();
    }
  }
  engine::Platform::Haptic().Medium();
  GameSounds::Play(GameSounds::CLAIM);
  UpdateLevelText();
}

void UIManager::OnButtonNextLevelClick() {
  engine::Platform::Haptic().Medium();
  if (GameManager::instance) GameManager::instance->NextLevel();
}

void UIManager::OnButtonRetryClick() {
  if (!panelFailLevel || !panelFailLevel->activeSelf() || !buttonClaimFail) return;
  // The claim button's own click, reward and all; the level index stayed put on the loss, so the
  // next level is this one again.
  buttonClaimFail->onClick.Invoke();
  if (GameManager::instance) GameManager::instance->NextLevel();
}

void UIManager::OnSDKInitialized_ShowPlayButton() { SetActive(buttonNextLevel, true); }

void UIManager::UpdateLevelText() {
  if (!levelTextUpdater) return;
  levelTextUpdater->gameObject()->SetActive(true);
  levelTextUpdater->UpdateLevelDisplay();
}

void UIManager::OnButtonShopClick() {
  engine::SceneManager::LoadSceneAsync("ShopScene", engine::SceneManager::LoadMode::Single);
}

void UIManager::Update() {
  // A development shortcut on keyboards.
  if (engine::Input::GetKeyDown(engine::Key::G) && InventoryManager::instance)
    InventoryManager::instance->GainResource(5000, ResourceType::GOLD);
}

void UIManager::UpdateUiResource(ResourceType resourceType, int ammount) {
  if (resourceType == ResourceType::GEMS && textGems) textGems->SetText(std::to_string(ammount));
  if (resourceType == ResourceType::GOLD && textGolds) textGolds->SetText(FormatGoldString(ammount));
  if (UIGameManager::instance) UIGameManager::instance->Init();
}

std::string UIManager::FormatGoldString(int gold) {
  if (gold >= 1000000) return FormatGoldString(gold, 1000000, "M");
  if (gold >= 10000) return FormatGoldString(gold, 1000, "K");
  return std::to_string(gold);
}

std::string UIManager::FormatGoldString(int realGold, int divider, const std::string& letter) {
  if (realGold <= 1000) return std::to_string(realGold);
  const int whole = realGold / divider;
  const int tenth = (realGold % divider) / (divider / 10);
  std::string text = std::to_string(whole);
  if (tenth != 0) text += "." + std::to_string(tenth);
  return text + letter;
}

namespace {

// The lowest and highest screen rows of an interface object's rectangle; none without one.
std::optional<glm::vec2> RowsOf(const engine::GameObject* g) {
  const auto* rect = g ? dynamic_cast<const engine::RectTransform*>(&g->transform()) : nullptr;
  if (!rect) return std::nullopt;
  glm::vec3 corners[4];
  rect->WorldCorners(corners);
  glm::vec2 rows(INFINITY, -INFINITY);
  for (const glm::vec3& c : corners) rows = {std::min(rows.x, c.y), std::max(rows.y, c.y)};
  return rows;
}

}  // namespace

glm::vec2 UIManager::BattlefieldRows() const {
  glm::vec2 rows(0.0f, static_cast<float>(engine::Screen::Height()));
  for (const engine::GameObject* top : {panelLevelProgress.Get(), panelGolds.Get(), panelGems.Get()})
    if (const auto r = RowsOf(top)) rows.y = std::min(rows.y, r->x);
  if (const UIGameManager* panels = UIGameManager::instance.Get())
    for (const engine::GameObject* bottom : {panels->energySliderObject.Get(), panels->panelSelectUnits.Get()})
      if (const auto r = RowsOf(bottom)) rows.x = std::max(rows.x, r->y);
  return rows;
}

void UIManager::DisplayMessage(const std::string& message) {
  if (!textMessage) return;
  textMessage->SetText(message);
  textMessage->gameObject()->SetActive(true);
}

void UIManager::OnButtonSettingsClick() {
  if (panelSettings) panelSettings->SetActive(true);
  if (!buttonSetting) return;
  engine::Transform& t = buttonSetting->transform();
  StartSequence(animator.MoveObjectLerpAnimation(t, {t.LocalPosition().x, 642, 0}, 8));
}

void UIManager::OnButtonCloseSettings() {
  if (panelSettings) panelSettings->SetActive(false);
  if (!buttonSetting) return;
  engine::Transform& t = buttonSetting->transform();
  StartSequence(animator.MoveObjectLerpAnimation(t, {t.LocalPosition().x, 532, 0}, 8));
}

void UIManager::ShowBlackScreen() {
  if (!blackScreenFading) return;
  if (auto* group = blackScreenFading->GetComponent<engine::CanvasGroup>()) group->alpha = 1.0f;
}

void UIManager::FadeOutBlackScreen() {
  if (!blackScreenFading) return;
  if (auto* animation = blackScreenFading->GetComponent<engine::Animation>()) {
    animation->Rewind();
    animation->Play();
  }
}

void UIManager::SetSoundOn() {
  if (AudioManager::instance) AudioManager::instance->ActivateSound();
}

void UIManager::SetSoundOff() {
  if (AudioManager::instance) AudioManager::instance->DesactivateSound();
}

void UIManager::SetHapticOn() { engine::Haptics::SetEnabled(true); }

void UIManager::SetHapticOff() { engine::Haptics::SetEnabled(false); }

}  // namespace quorvel
