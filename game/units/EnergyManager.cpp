/*
 * Keeps energy income from lifting the count above EnergyCap and passes the count to the slider
 * each frame.
 */
#include "game/units/EnergyManager.h"

#include <algorithm>

#include "engine/runtime/Time.h"
#include "game/ui/UIGameManager.h"

namespace quorvel {

void EnergyManager::Init() {
  CurrentEnergy = LevelStartEnergy;
  PassiveIncomeActivated = true;
}

void EnergyManager::GainEnergy(int income) { CurrentEnergy = std::min(EnergyCap, CurrentEnergy + income); }

void EnergyManager::Update() {
  const float now = engine::Time::Now();
  if (PassiveIncomeActivated && now > LastPassiveIncomeTime + PassiveIncomeDelay) {
    CurrentEnergy = std::min(EnergyCap, CurrentEnergy + PassiveIncome);
    // The wait restarts from this frame, so a frame 3 seconds long still pays PassiveIncome once.
    LastPassiveIncomeTime = now;
  }
  if (UIGameManager::Instance) UIGameManager::Instance->UpdateEnergySlider(CurrentEnergy, EnergyCap);
}

}  // namespace quorvel
