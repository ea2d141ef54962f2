#include "game/units/EnergyManager.h"

#include <algorithm>

#include "engine/runtime/Time.h"
#include "game/ui/UIGameManager.h"

namespace quorvel {

void EnergyManager::Init() {
  CurrentEnergy = LevelStartEnergy;
  PassiveIncomeActivated = true;
}

void EnergyManager::GainEnergy(int income) { CurrentEnergy = std::min(maxEnergy, CurrentEnergy + income); }

void EnergyManager::Update() {
  const float now = engine::Time::Now();
  if (PassiveIncomeActivated && now > lastPassiveIncomeTime + passiveIncomeDelay) {
    CurrentEnergy = std::min(maxEnergy, CurrentEnergy + passiveIncome);
    lastPassiveIncomeTime = now;
  }
  if (UIGameManager::instance) UIGameManager::instance->UpdateEnergySlider(CurrentEnergy, maxEnergy);
}

}  // namespace quorvel
