/*
 * Puts the energy state on the gauge and its label and refreshes both sets of cards, skipping
 * references that are not set.
 */
#include "game/ui/UIGameManager.h"

#include <string>

namespace quorvel {

void UIGameManager::UpdateEnergySlider(int current, int max) {
  // The casts keep the fraction: 3 of 10 fills 0.3, where integer division would give 0.
  if (energySlider) energySlider->SetFillAmount(static_cast<float>(current) / static_cast<float>(max));
  if (energyText) energyText->SetText(std::to_string(current) + "/" + std::to_string(max));
}

}  // namespace quorvel

namespace quorvel {

void UIGameManager::Init() {
  for (const auto& card : unitSelectors)
    if (card) card->Init();
  for (const auto& card : unitUpgraders)
    if (card) card->Init();
}

}  // namespace quorvel
