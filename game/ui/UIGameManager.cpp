/*
 * Feeds the energy bar and passes refresh calls on to the unit cards, skipping whichever
 * references are unset.
 */
#include "game/ui/UIGameManager.h"

#include <string>

namespace quorvel {

void UIGameManager::UpdateEnergySlider(int current, int max) {
  // The casts keep the fraction: 3 of 10 fills 0.3, where integer division would give 0.
  if (EnergySlider) EnergySlider->SetFillAmount(static_cast<float>(current) / static_cast<float>(max));
  if (EnergyText) EnergyText->SetText(std::to_string(current) + "/" + std::to_string(max));
}

}  // namespace quorvel

namespace quorvel {

void UIGameManager::Init() {
  for (const auto& card : UnitSelectors)
    if (card) card->Init();
  for (const auto& card : UnitUpgraders)
    if (card) card->Init();
}

void UIGameManager::ShowSelection() {
  for (const auto& card : UnitSelectors)
    if (card) card->ShowSelection();
}

}  // namespace quorvel
