#include "game/autoplay/LevelWatcher.h"

#include "engine/core/GameObject.h"
#include "engine/runtime/Time.h"
#include "game/core/GameManager.h"
#include "game/levels/LevelManager.h"
#include "game/progression/InventoryManager.h"
#include "game/progression/UnitsProgressionManager.h"
#include "game/ui/UIManager.h"
#include "game/units/Unit.h"
#include "game/units/UnitsManager.h"

namespace quorvel {

namespace {

std::map<UnitType, int> UnitLevels() {
  std::map<UnitType, int> levels;
  if (UnitsProgressionManager::instance)
    for (UnitType t : {UnitType::FIGHTER, UnitType::GUNNER, UnitType::WALL})
      levels[t] = UnitsProgressionManager::instance->GetUnitLevel(t);
  return levels;
}

}  // namespace

double LevelWatcher::Elapsed() const { return phase == Phase::Idle ? 0.0 : engine::Time::NowPrecise() - startedAt; }

void LevelWatcher::CountNewUnits() {
  UnitsManager* units = UnitsManager::instance.Get();
  if (!units) return;
  for (const auto* list : {&units->PlayerUnits(), &units->AIUnits()})
    for (const engine::Ref<Unit>& unit : *list) {
      if (!unit || !seen.insert({unit.Slot(), unit.SlotGeneration()}).second) continue;
      if (unit->Team == TEAM::PLAYER)
        ++current.unitsDrawn[unit->unitType()];
      else
        ++current.computerUnits;
    }
}

std::optional<LevelResult> LevelWatcher::Update() {
  GameManager* game = GameManager::instance.Get();
  UIManager* ui = UIManager::instance.Get();
  if (!game || !ui) return std::nullopt;
  auto shown = [](const engine::Ref<engine::GameObject>& g) { return g && g->activeInHierarchy(); };
  switch (phase) {
    case Phase::Idle:
      if (!game->LevelEnd() && game->LevelManager() && UnitsManager::instance && shown(ui->panelLevelProgress)) {
        current = {};
        current.level = game->LevelManager()->CurrentLevelIndex();
        if (InventoryManager::instance)
          current.goldAtStart = InventoryManager::instance->GetResourceAmmount(ResourceType::GOLD);
        current.unitLevelsAtStart = UnitLevels();
        startedAt = engine::Time::NowPrecise();
        seen.clear();
        phase = Phase::Playing;
      }
      break;
    case Phase::Playing:
      CountNewUnits();
      if (game->LevelEnd()) {
        current.gameSeconds = engine::Time::NowPrecise() - startedAt;
        phase = Phase::Ending;
      }
      break;
    case Phase::Ending:
      if (shown(ui->panelWinLevel) || shown(ui->panelFailLevel)) {
        current.win = shown(ui->panelWinLevel);
        phase = Phase::Result;
      }
      break;
    case Phase::Result:
      if (!shown(ui->panelWinLevel) && !shown(ui->panelFailLevel)) {
        phase = Phase::Idle;
        if (InventoryManager::instance)
          current.goldAfterClaim = InventoryManager::instance->GetResourceAmmount(ResourceType::GOLD);
        current.unitLevels = UnitLevels();
        return current;
      }
      break;
  }
  return std::nullopt;
}

}  // namespace quorvel
