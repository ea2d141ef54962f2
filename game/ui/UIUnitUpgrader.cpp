/*
 * Fills an upgrade card from the progression and inventory singletons and carries out the purchase
 * its button makes. Init shows the level, tier steps, picture, price and tier look, and binds the
 * statistics and level just read to the button. OnClick pays by that binding and calls Init again,
 * so the card and its listener move on together.
 */
#include "game/ui/UIUnitUpgrader.h"

#include <string>

#include "engine/assets/Fields.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PublisherKit.h"
#include "game/i18n/GameTexts.h"
#include "game/progression/GAEvents.h"
#include "game/progression/InventoryManager.h"
#include "game/progression/UnitsProgressionManager.h"
#include "game/services/GameSounds.h"
#include "game/ui/OnboardingManager.h"
#include "game/ui/UIManager.h"
#include "game/units/UnitsManager.h"

namespace quorvel {

void UIUnitUpgrader::Init() {
  UnitsProgressionManager* progression = UnitsProgressionManager::Instance.Get();
  if (!progression) return;
  const int step = progression->GetUnitCurrentTierStep(UpgradedType);
  // With a step of 2, entries 0 and 1 take the completed colour and the rest the uncompleted one.
  for (size_t i = 0; i < TierSteps.size(); ++i)
    if (TierSteps[i]) TierSteps[i]->SetColor(static_cast<int>(i) < step ? CompletedStepColor : UncompletedStepColor);
  const int currentLevel = progression->GetUnitLevel(UpgradedType);
  if (LevelText) LevelText->SetText(GameTexts::Format("TextUnitLevel", std::to_string(currentLevel)));
  UnitLevel* stats = progression->GetUnitStats(UpgradedType);
  if (UnitImage && UnitsManager::Instance) UnitImage->SetSprite(UnitsManager::Instance->FindUnitSprite(UpgradedType));
  // A type without an entry in MaxLevels counts as being at its maximum: the button goes dead and
  // the price reads as the maximum text.
  auto max = progression->MaxLevels().find(UpgradedType);
  const bool belowMax = max != progression->MaxLevels().end() && currentLevel < max->second;
  InventoryManager* inventory = InventoryManager::Instance.Get();
  if (UpgradeButton) {
    UpgradeButton->SetInteractable(stats && inventory &&
                                   inventory->CanAfford(stats->UpgradePrice, ResourceType::GOLD) && belowMax);
    // Init runs again after each purchase; listeners left from earlier runs would make one tap buy
    // several times.
    UpgradeButton->OnClick.RemoveAllListeners();
    engine::Ref<UnitLevel> bound(stats);
    UpgradeButton->OnClick.AddListener([this, bound, currentLevel] { OnClick(bound, currentLevel); });
  }
  if (UpgradePriceText)
    UpgradePriceText->SetText(belowMax && stats ? UIManager::FormatGoldString(stats->UpgradePrice, 1000, "K")
                                                : GameTexts::Get("TextMax"));
  Look.ManageColors(progression->GetUnitTier(UpgradedType));
}

void UIUnitUpgrader::OnClick(engine::Ref<UnitLevel> stats, int currentLevel) {
  InventoryManager* inventory = InventoryManager::Instance.Get();
  // The button's state dates from the last Init and the gold may have changed since, so the price
  // is checked again.
  if (!stats || !inventory || !inventory->CanAfford(stats->UpgradePrice, ResourceType::GOLD)) return;
  if (UnitsProgressionManager::Instance) UnitsProgressionManager::Instance->LevelUpUnit(UpgradedType);
  inventory->ConsumeResource(stats->UpgradePrice, ResourceType::GOLD);
  Init();
  engine::Platform::Haptic().Medium();
  GameSounds::Play(GameSounds::UPGRADE_BOUGHT);
  if (OnboardingManager::Instance) OnboardingManager::Instance->RegisterUpgradeCompleted();
  // currentLevel was captured before the purchase: from level 4 the event carries 5.
  engine::Platform::Publisher().ReportDesignEvent(
      GAEvents::UpgradeUnit(engine::EnumName(UpgradedType), currentLevel + 1), 0);
}

}  // namespace quorvel
