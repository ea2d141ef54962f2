/*
 * Leads a level from the play button to its result. Once the publisher kit is ready the play
 * button is shown; NextLevel readies the energy and starts play; EndLevel halts the battle and
 * starts LevelEnding, a sequence that spans many frames, plays the flight and explosion, shows the
 * result and resets the units. The other managers are checked before use, so an absent one is
 * skipped.
 */
#include "game/core/GameManager.h"

#include "engine/anim/Animation.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PublisherKit.h"
#include "game/bomb/Bomb.h"
#include "game/i18n/I18N.h"
#include "game/levels/LevelDecorationManager.h"
#include "game/levels/LevelManager.h"
#include "game/progression/InventoryManager.h"
#include "game/services/GameSounds.h"
#include "game/ui/CameraManager.h"
#include "game/ui/OnboardingManager.h"
#include "game/ui/UIManager.h"
#include "game/units/EnergyManager.h"
#include "game/units/UnitsManager.h"

namespace quorvel {

using engine::Platform;

quorvel::LevelManager* GameManager::LevelManager() const { return Levels.Get(); }

void GameManager::Awake() {
  SingletonRegister(this);
  // A kit that started before this scene arrived (a slow start) has sent its signal already: the play
  // button is shown before the first frame instead of waiting for a signal that never comes again.
  KitReadyAtCreation = Platform::Publisher().IsInitialized();
  if (KitReadyAtCreation) return;
  SdkHandler = Platform::Publisher().SubscribeInitialized([this] { OnSDKInitialized(); });
}

void GameManager::Start() {
  I18N::TranslateAllText();
  if (LevelDecoration) LevelDecoration->ManageFloorColors();
  if (KitReadyAtCreation) OnSDKInitialized();
}

// The subscribed handler captures this object, so it must not stay registered once the object is
// out of use.
void GameManager::OnDisable() { Unsubscribe(); }

void GameManager::Unsubscribe() {
  if (SdkHandler) Platform::Publisher().UnsubscribeInitialized(SdkHandler);
  // Zeroed so that a second call does nothing: OnSDKInitialized unsubscribes, and OnDisable comes
  // here again later.
  SdkHandler = 0;
}

void GameManager::OnSDKInitialized() {
  if (UIManager::Instance) UIManager::Instance->OnSDKInitialized_ShowPlayButton();
  Unsubscribe();
  Platform::Publisher().ReportMainMenuLoaded();
}

void GameManager::NextLevel() {
  if (UIManager::Instance) UIManager::Instance->StartPlayLevel();
  if (EnergyManager::Instance) EnergyManager::Instance->Init();
  if (GameplayHolder) GameplayHolder->SetActive(true);
  // Dropped before PlayLevel, so whatever the level starts already sees it as running.
  Ended = false;
  LevelStarted = true;
  if (Levels) Levels->PlayLevel();
}

void GameManager::EndLevel(bool win) {
  Ended = true;
  // The computer's spawning stops at once.
  if (Levels) Levels->StopAllSequences();
  if (UnitsManager::Instance) UnitsManager::Instance->RemoveAllUnits();
  if (win) {
    Platform::Publisher().ReportLevelCompleted();
  } else {
    if (OnboardingManager::Instance) OnboardingManager::Instance->RegisterLose();
    Platform::Publisher().ReportLevelFailed();
  }
  Platform::Haptic().Medium();
  // The ending plays on after this call returns, so the level counts as ended for at least 3.5
  // seconds before a result panel is asked for.
  StartSequence(LevelEnding(win));
}

engine::Sequence GameManager::LevelEnding(bool win) {
  if (UnitsManager::Instance)
    if (Bomb* bomb = UnitsManager::Instance->GetBomb()) bomb->HideBomb();
  if (EnergyManager::Instance) EnergyManager::Instance->PassiveIncomeActivated = false;

  engine::Ref<engine::GameObject> flight = win ? AllyAnimatedBomb : EnemyAnimatedBomb;
  if (flight) {
    // Rewound before it is shown: an earlier flight was hidden at z 78 or beyond, and from there
    // the wait below would be over at once.
    if (auto* animation = flight->GetComponent<engine::Animation>()) animation->Sample(0);
    flight->SetActive(true);
    if (Cameras) Cameras->Target = &flight->transform();
    // The flight's clip carries it to 78 along its parent's z.
    co_await engine::WaitUntil([flight] { return !flight || flight->transform().LocalPosition().z >= 78.0f; });
    // The wait also ends when the object goes away, so the reference is tested again before use.
    if (flight) flight->SetActive(false);
  }
  // The explosion is on the loser's side while the flight is the winner's: a win flies
  // AllyAnimatedBomb, then shows EnemyNuclearFX.
  engine::Ref<engine::GameObject> explosion = win ? EnemyNuclearFX : AllyNuclearFX;
  if (explosion) explosion->SetActive(true);
  GameSounds::Play(GameSounds::EXPLOSION);
  if (win)
    Platform::Haptic().Success();
  else
    Platform::Haptic().Failure();
  co_await engine::WaitSeconds(3.5f);

  if (win) {
    if (UIManager::Instance) UIManager::Instance->WinLevelDisplay();
    if (Levels) Levels->CompleteLevel();
  } else if (UIManager::Instance) {
    UIManager::Instance->FailLevelDisplay();
  }
  // The result panel has been asked for by now, and the field is set back for the next level from
  // here on.
  if (LevelDecoration) LevelDecoration->ManageFloorColors();
  if (Cameras) Cameras->Target = nullptr;
  if (UnitsManager::Instance) UnitsManager::Instance->Reinit();
  if (AllyNuclearFX) AllyNuclearFX->SetActive(false);
  if (EnemyNuclearFX) EnemyNuclearFX->SetActive(false);
}

// Reads the level that is current at the time of the call, so ask before the current level
// changes. Without a level manager the reward is 0.
int GameManager::GetGoldReward(bool levelCompleted) const {
  if (!Levels) return 0;
  const LevelManager::Level& level = Levels->GetCurrentLevel();
  return levelCompleted ? level.winGold() : level.failGold();
}

// Without an inventory manager the coins are dropped.
void GameManager::AddCoin(int coinToAddNumber) {
  if (InventoryManager::Instance) InventoryManager::Instance->GainResource(coinToAddNumber, ResourceType::GOLD);
}

}  // namespace quorvel
