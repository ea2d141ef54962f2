/*
 * Turns the game's frame-by-frame state into one LevelResult per level, moving at most one stage
 * per call to Update. Idle waits for a running level, Playing counts units until the level ends,
 * Ending waits for a win or fail panel, and Result waits for that panel to go before handing the
 * record out. Current is filled piece by piece along this path and emptied only when the next
 * level starts.
 */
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
  if (UnitsProgressionManager::Instance)
    for (UnitType t : {UnitType::FIGHTER, UnitType::GUNNER, UnitType::WALL})
      levels[t] = UnitsProgressionManager::Instance->GetUnitLevel(t);
  return levels;
}

}  // namespace

// Keeps running through the ending and the result screen, unlike GameSeconds, which is fixed when
// the level ends.
double LevelWatcher::Elapsed() const { return Stage == Phase::Idle ? 0.0 : engine::Time::NowPrecise() - StartedAt; }

void LevelWatcher::CountNewUnits() {
  UnitsManager* units = UnitsManager::Instance.Get();
  if (!units) return;
  const std::pair manager{UnitsManager::Instance.Slot(), UnitsManager::Instance.SlotGeneration()};
  // The manager's identity is compared along with the count: a new manager that has added just as
  // many units still gets looked at.
  if (manager == LookedAt && units->UnitsAdded() == AddedWhenLooked) return;
  LookedAt = manager;
  AddedWhenLooked = units->UnitsAdded();
  for (const auto* list : {&units->PlayerUnits(), &units->AIUnits()})
    for (const engine::Ref<Unit>& unit : *list) {
      // Slot and generation together identify a unit, so one still listed at a later look fails
      // the insert and is not counted twice.
      if (!unit || !Seen.insert({unit.Slot(), unit.SlotGeneration()}).second) continue;
      if (unit->Team == TEAM::PLAYER)
        ++Current.UnitsDrawn[unit->unitType()];
      else
        ++Current.ComputerUnits;
    }
}

std::optional<LevelResult> LevelWatcher::Update() {
  GameManager* game = GameManager::Instance.Get();
  UIManager* ui = UIManager::Instance.Get();
  if (!game || !ui) return std::nullopt;
  auto shown = [](const engine::Ref<engine::GameObject>& g) { return g && g->activeInHierarchy(); };
  switch (Stage) {
    case Phase::Idle:
      if (!game->LevelEnd() && game->LevelManager() && UnitsManager::Instance && shown(ui->PanelLevelProgress)) {
        Current = {};
        Current.Level = game->LevelManager()->CurrentLevelIndex();
        if (InventoryManager::Instance)
          Current.GoldAtStart = InventoryManager::Instance->GetResourceAmmount(ResourceType::GOLD);
        Current.UnitLevelsAtStart = UnitLevels();
        StartedAt = engine::Time::NowPrecise();
        Seen.clear();
        LookedAt = {0, 0};
        Stage = Phase::Playing;
      }
      break;
    case Phase::Playing:
      CountNewUnits();
      if (game->LevelEnd()) {
        // Taken as soon as the end flag is seen, so the bomb's flight and the result screen are
        // not part of the time.
        Current.GameSeconds = engine::Time::NowPrecise() - StartedAt;
        Stage = Phase::Ending;
      }
      break;
    case Phase::Ending:
      if (shown(ui->PanelWinLevel) || shown(ui->PanelFailLevel)) {
        Current.Win = shown(ui->PanelWinLevel);
        Stage = Phase::Result;
      }
      break;
    case Phase::Result:
      if (!shown(ui->PanelWinLevel) && !shown(ui->PanelFailLevel)) {
        Stage = Phase::Idle;
        if (InventoryManager::Instance)
          Current.GoldAfterClaim = InventoryManager::Instance->GetResourceAmmount(ResourceType::GOLD);
        Current.UnitLevels = UnitLevels();
        return Current;
      }
      break;
  }
  return std::nullopt;
}

}  // namespace quorvel
