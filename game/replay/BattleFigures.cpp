/*
 * Gathers labelled text figures from whichever battle objects exist at the moment of the call.
 * Each block looks up its own object and adds nothing when it is absent, so the list varies in
 * length but keeps its order.
 */
#include "game/replay/BattleFigures.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Find.h"
#include "game/bomb/Bomb.h"
#include "game/units/EnergyManager.h"
#include "game/units/Unit.h"
#include "game/units/UnitsManager.h"

namespace quorvel {

std::vector<std::pair<std::string, std::string>> BattleFigures() {
  std::vector<std::pair<std::string, std::string>> figures;
  auto alive = [](const std::vector<engine::Ref<Unit>>& list) {
    // Destroyed units can remain listed as empty references, so the list's size would count too
    // many.
    return std::to_string(std::count_if(list.begin(), list.end(), [](const engine::Ref<Unit>& u) { return !!u; }));
  };
  if (UnitsManager* units = UnitsManager::Instance.Get()) {
    figures.emplace_back("player units", alive(units->PlayerUnits()));
    figures.emplace_back("computer units", alive(units->AIUnits()));
  }
  if (EnergyManager* energy = EnergyManager::Instance.Get())
    figures.emplace_back("energy", std::to_string(energy->CurrentEnergy) + "/" + std::to_string(energy->MaxEnergy()));
  if (Bomb* bomb = engine::FindObjectOfType<Bomb>()) {
    char progress[32];
    // Three decimals are kept, so 0.5 reads as 0.500.
    std::snprintf(progress, sizeof progress, "%.3f", bomb->CurrentProgress());
    figures.emplace_back("bomb progress", progress);
  }
  return figures;
}

}  // namespace quorvel
