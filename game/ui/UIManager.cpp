/*
 * Moves the HUD between its waiting, playing and result states, mostly by switching panels on and
 * off. Start launches a sequence that waits for the battle scene before showing the level text;
 * StartPlayLevel swaps in the battle panels, and a win or loss opens a result screen whose claim
 * listener pays the reward and brings back the next-level button. Other game singletons are looked
 * up at each use and skipped while absent. Engine event listeners are held from Awake to
 * OnDestroy.
 */
#include "game/ui/UIManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/anim/Animation.h"
#include "engine/base/SameBits.h"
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

using engine::SameBits;
using engine::SetActive;

void UIManager::Awake() {
  SingletonRegister(this);
  // An object that is not the registered instance adds no listeners, so a click does not sound
  // twice.
  if (Instance.Get() != this) return;
  // Every button's click and refusal, wherever it is, sounds the same; the click comes after the
  // button's own action, so turning the sound on is heard and turning it off is not.
  engine::EventSystem& events = engine::Engine::Current().Service<engine::EventSystem>();
  ClickListener = events.ButtonClicked.AddListener([](engine::Button&) { GameSounds::Play(GameSounds::BUTTON_CLICK); });
  RefusalListener =
      events.ButtonRefused.AddListener([](engine::Button&) { GameSounds::Play(GameSounds::BUTTON_REFUSED); });
  // The callback captures this, so OnDestroy has to remove it before the object goes away.
  FocusListener =
      engine::Application::FocusChanged().AddListener([this](bool focused) { SetActive(PanelPaused, !focused); });
}

void UIManager::Start() {
  // The stored sound and vibration choices hold from the first frame, whether or not the settings
  // panel (inactive until opened) has ever started its switches.
  for (const engine::Ref<OnOffButtonManager>& setting : SwitchesAppliedAtLaunch)
    if (setting) setting->ApplyStoredState();
  // The focus listener acts only when its event fires, so the starting state is set here.
  SetActive(PanelPaused, !engine::Application::IsFocused());
  FadeOutBlackScreen();
  StartSequence(LateInit());
}

void UIManager::OnDestroy() {
  // The event system may already be gone, and then there is nothing to remove the button listeners
  // from. An id of 0 means none was added, as on an instance that left Awake early.
  if (engine::EventSystem* events = engine::Engine::Current().FindService<engine::EventSystem>()) {
    if (ClickListener) events->ButtonClicked.RemoveListener(ClickListener);
    if (RefusalListener) events->ButtonRefused.RemoveListener(RefusalListener);
  }
  if (FocusListener) engine::Application::FocusChanged().RemoveListener(FocusListener);
}

engine::Sequence UIManager::LateInit() {
  // The battle scene has loaded once the game manager knows its level runner.
  co_await engine::WaitUntil([] { return GameManager::Instance && GameManager::Instance->LevelManager(); });
  UpdateLevelText();
  // The wait above covers only the game manager, so these two singletons still need their own
  // checks.
  if (OnboardingManager::Instance && OnboardingManager::Instance->HasLostOnce() && UIGameManager::Instance)
    UIGameManager::Instance->ShowUpgradeUnitsPanel();
}

void UIManager::StartPlayLevel() {
  SetActive(PanelLevelProgress, true);
  SetActive(ButtonNextLevel, false);
  if (LevelTextUpdater) LevelTextUpdater->gameObject()->SetActive(false);
  if (UIGameManager* panels = UIGameManager::Instance.Get()) {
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
  SetActive(win ? ButtonNextLevel : ButtonRetry, true);
  SetActive(win ? PanelWinLevel : PanelFailLevel, true);
  SetActive(PanelLevelProgress, false);
  if (UIGameManager* panels = UIGameManager::Instance.Get()) {
    panels->HideEnergySlider();
    panels->HideSelectUnitsPanel();
  }
  // Read once and captured by the claim listener below, so the amount paid is the amount shown.
  // Without a game manager it is 0.
  const int gold = GameManager::Instance ? GameManager::Instance->GetGoldReward(win) : 0;
  if (const engine::Ref<engine::Text>& text = win ? TextCoinEarnedWin : TextCoinEarnedFail)
    text->SetText(std::to_string(gold));
  // Each opening replaces the claim listener, so rewards never stack.
  if (const engine::Ref<engine::Button>& claim = win ? ButtonClaimWin : ButtonClaimFail) {
    claim->OnClick.RemoveAllListeners();
    claim->OnClick.AddListener([this, win, gold] { OnButtonClaimClick(win, gold); });
  }
}

void UIManager::OnButtonClaimClick(bool /*win*/, int goldReward) {
  // Both panels are closed, whichever was open, so the win flag is not needed.
  SetActive(PanelWinLevel, false);
  SetActive(PanelFailLevel, false);
  SetActive(ButtonNextLevel, true);
  if (InventoryManager* inventory = InventoryManager::Instance.Get()) {
    inventory->GainResource(goldReward, ResourceType::GOLD);
    OnboardingManager* onboarding = OnboardingManager::Instance.Get();
    // Tested after GainResource so that this reward can count towards the 1 gold needed. A player
    // who has never lost gets neither the hint nor the panel here.
    if (inventory->GetResourceAmmount(ResourceType::GOLD) >= 1 && onboarding && onboarding->HasLostOnce()) {
      onboarding->ShowUpgradeOnboarding();
      // UIOnboardingManager::SeenHint returns the upgrade hint only while this panel is active, so
      // the two go together.
      if (UIGameManager::Instance) UIGameManager::Instance->ShowUpgradeUnitsPanel();
    }
  }
  engine::Platform::Haptic().Medium();
  GameSounds::Play(GameSounds::CLAIM);
  UpdateLevelText();
}

void UIManager::OnButtonNextLevelClick() {
  engine::Platform::Haptic().Medium();
  if (GameManager::Instance) GameManager::Instance->NextLevel();
}

void UIManager::OnButtonRetryClick() {
  // Claiming deactivates the fail panel, so a second tap on retry returns here instead of paying
  // the reward again.
  if (!PanelFailLevel || !PanelFailLevel->activeSelf() || !ButtonClaimFail) return;
  // The claim button's own click, reward and all; the level index stayed put on the loss, so the
  // next level is this one again.
  ButtonClaimFail->OnClick.Invoke();
  if (GameManager::Instance) GameManager::Instance->NextLevel();
}

void UIManager::OnSDKInitialized_ShowPlayButton() { SetActive(ButtonNextLevel, true); }

void UIManager::UpdateLevelText() {
  if (!LevelTextUpdater) return;
  LevelTextUpdater->gameObject()->SetActive(true);
  LevelTextUpdater->UpdateLevelDisplay();
}

void UIManager::OnButtonShopClick() {
  engine::SceneManager::LoadSceneAsync("ShopScene", engine::SceneManager::LoadMode::Single);
}

void UIManager::Update() {
  // A development shortcut on keyboards.
  if (engine::Input::GetKeyDown(engine::Key::G) && InventoryManager::Instance)
    InventoryManager::Instance->GainResource(5000, ResourceType::GOLD);
}

void UIManager::UpdateUiResource(ResourceType resourceType, int ammount) {
  if (resourceType == ResourceType::GEMS && TextGems) TextGems->SetText(std::to_string(ammount));
  if (resourceType == ResourceType::GOLD && TextGolds) TextGolds->SetText(FormatGoldString(ammount));
  if (UIGameManager::Instance) UIGameManager::Instance->Init();
}

std::string UIManager::FormatGoldString(int gold) {
  // The larger unit is tested first, since amounts from 1000000 up also pass the 10000 test.
  if (gold >= 1000000) return FormatGoldString(gold, 1000000, "M");
  if (gold >= 10000) return FormatGoldString(gold, 1000, "K");
  return std::to_string(gold);
}

// Cuts instead of rounding: 12345 with divider 1000 gives whole 12 and tenth 345 / 100 = 3, so
// 12.3K, while 10040 gives tenth 0 and reads 10K. The divider must be at least 10, or divider / 10
// becomes a zero divisor.
std::string UIManager::FormatGoldString(int realGold, int divider, const std::string& letter) {
  if (realGold <= 1000) return std::to_string(realGold);
  const int whole = realGold / divider;
  const int tenth = (realGold % divider) / (divider / 10);
  std::string text = std::to_string(whole);
  if (tenth != 0) text += "." + std::to_string(tenth);
  return text + letter;
}

namespace {

// The lowest and highest screen rows of an interface object's rectangle; none without one. `kept`
// holds the last answer with what it came from, and answers again while that stays the same.
template <class Kept>
std::optional<glm::vec2> RowsOf(const engine::GameObject* g, Kept& kept) {
  // Kept is a template parameter because UIManager::PanelRows is private and cannot be named here.
  const engine::RectTransform* rect = g ? engine::RectTransform::Of(&g->transform()) : nullptr;
  if (!rect) return std::nullopt;
  // The corners are the local rectangle's, placed by the world matrix.
  const glm::mat4& matrix = rect->LocalToWorldMatrix();
  const glm::vec4 local = rect->LocalRect();
  // Known covers the first call, when the zeroed fields hold no answer yet.
  if (kept.Known && SameBits(matrix, kept.Matrix) && SameBits(local, kept.Local)) return kept.Rows;
  glm::vec3 corners[4];
  rect->WorldCorners(corners);
  // The inverted range lets the first corner set both ends; taking all four keeps the result right
  // for a rotated or flipped rectangle.
  glm::vec2 rows(INFINITY, -INFINITY);
  for (const glm::vec3& c : corners) rows = {std::min(rows.x, c.y), std::max(rows.y, c.y)};
  kept = {matrix, local, rows, true};
  return rows;
}

}  // namespace

glm::vec2 UIManager::BattlefieldRows() const {
  // x is the lowest free row and y the highest; a panel can only narrow the range. On a screen
  // 1920 high, a counter whose lower edge is at 1700 and cards reaching up to 400 leave (400,
  // 1700).
  glm::vec2 rows(0.0f, static_cast<float>(engine::Screen::Height()));
  // Advances even past a missing object, so each panel keeps its own slot in KeptRows: 0 to 2 for
  // the top ones, 3 and 4 for the bottom ones. Another panel here needs a larger array.
  std::size_t panel = 0;
  for (const engine::GameObject* top : {PanelLevelProgress.Get(), PanelGolds.Get(), PanelGems.Get()})
    if (const auto r = RowsOf(top, KeptRows[panel++])) rows.y = std::min(rows.y, r->x);
  if (const UIGameManager* panels = UIGameManager::Instance.Get())
    for (const engine::GameObject* bottom : {panels->EnergySliderObject.Get(), panels->PanelSelectUnits.Get()})
      if (const auto r = RowsOf(bottom, KeptRows[panel++])) rows.x = std::max(rows.x, r->y);
  return rows;
}

void UIManager::DisplayMessage(const std::string& message) {
  if (!TextMessage) return;
  // The text goes in before the object is activated, so it does not come up with the previous
  // message.
  TextMessage->SetText(message);
  TextMessage->gameObject()->SetActive(true);
}

void UIManager::OnButtonSettingsClick() {
  if (PanelSettings) PanelSettings->SetActive(true);
  if (!ButtonSetting) return;
  engine::Transform& t = ButtonSetting->transform();
  // Only the height changes; OnButtonCloseSettings moves the button to 532, so the two values
  // belong together.
  StartSequence(Animator.MoveObjectLerpAnimation(t, {t.LocalPosition().x, 642, 0}, 8));
}

void UIManager::OnButtonCloseSettings() {
  if (PanelSettings) PanelSettings->SetActive(false);
  if (!ButtonSetting) return;
  engine::Transform& t = ButtonSetting->transform();
  StartSequence(Animator.MoveObjectLerpAnimation(t, {t.LocalPosition().x, 532, 0}, 8));
}

void UIManager::ShowBlackScreen() {
  if (!BlackScreenFading) return;
  if (auto* group = BlackScreenFading->GetComponent<engine::CanvasGroup>()) group->Alpha = 1.0f;
}

void UIManager::FadeOutBlackScreen() {
  if (!BlackScreenFading) return;
  if (auto* animation = BlackScreenFading->GetComponent<engine::Animation>()) {
    animation->Rewind();
    animation->Play();
  }
}

void UIManager::SetSoundOn() {
  if (AudioManager::Instance) AudioManager::Instance->ActivateSound();
}

void UIManager::SetSoundOff() {
  if (AudioManager::Instance) AudioManager::Instance->DesactivateSound();
}

void UIManager::SetHapticOn() { engine::Haptics::SetEnabled(true); }

void UIManager::SetHapticOff() { engine::Haptics::SetEnabled(false); }

}  // namespace quorvel
