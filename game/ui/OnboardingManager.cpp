/*
 * Each tutorial sequence shows a hint, then waits for a flag that is changed from outside it:
 * FighterSelected and UnitsDrawn in the first-level flow, UpgradeDone in the upgrade flow. The
 * register methods change the flag in memory as well as the store, so a waiting sequence notices
 * without reading the store again.
 */
#include "game/ui/OnboardingManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Time.h"

namespace quorvel {

using engine::PlayerPrefs;

void OnboardingManager::Awake() {
  SingletonRegister(this);
  LostOnce = PlayerPrefs::HasKey(HasLostOncePpref);
  UpgradeDone = PlayerPrefs::HasKey(UpgradeOnboardingCompletedPpref);
}

void OnboardingManager::RegisterLose() {
  LostOnce = true;
  PlayerPrefs::SetInt(HasLostOncePpref, 1);
  PlayerPrefs::Save();
}

void OnboardingManager::RegisterUpgradeCompleted() {
  UpgradeDone = true;
  PlayerPrefs::SetInt(UpgradeOnboardingCompletedPpref, 1);
  PlayerPrefs::Save();
}

void OnboardingManager::ShowUpgradeOnboarding() {
  if (!UpgradeDone) StartSequence(UpgradeOnboarding());
}

engine::Sequence OnboardingManager::Onboarding() {
  UIOnboardingManager* ui = UiOnboardingManager.Get();
  // Cleared so an earlier choice cannot skip this step. UnitsDrawn is kept, so after earlier
  // drawing the second wait is already satisfied.
  FighterSelected = false;
  if (ui) ui->ShowSelectorOnboarding(UnitType::FIGHTER);
  engine::Time::SetTimeScale(0.2f);
  co_await engine::WaitUntil([this] { return FighterSelected; });
  // Fetched again after each wait, as the interface object may have gone meanwhile; the flow and
  // the time scale carry on without it.
  if ((ui = UiOnboardingManager.Get())) {
    ui->HideAllOnboarding();
    ui->ShowDrawingOnboarding();
  }
  engine::Time::SetTimeScale(1.0f);
  co_await engine::WaitUntil([this] { return UnitsDrawn; });
  if ((ui = UiOnboardingManager.Get())) ui->HideAllOnboarding();
  co_await engine::WaitSeconds(2.0f);
  co_await engine::EndOfFrame();
  if ((ui = UiOnboardingManager.Get())) ui->ShowEnergyOnboarding();
  co_await engine::WaitSeconds(3.0f);
  engine::Time::SetTimeScale(1.0f);
  if ((ui = UiOnboardingManager.Get())) ui->HideAllOnboarding();
}

engine::Sequence OnboardingManager::UpgradeOnboarding() {
  if (UIOnboardingManager* ui = UiOnboardingManager.Get()) ui->ShowUpgradeOnboarding();
  // RegisterUpgradeCompleted ends this wait.
  co_await engine::WaitUntil([this] { return UpgradeDone; });
  if (UIOnboardingManager* ui = UiOnboardingManager.Get()) ui->HideAllOnboarding();
}

}  // namespace quorvel
