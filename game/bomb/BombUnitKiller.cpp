/*
 * Lets an entering wall through unless its team outnumbers the other in the bomb's range; then the
 * units manager drops it before its object is destroyed.
 */
#include "game/bomb/BombUnitKiller.h"

#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"
#include "game/bomb/Bomb.h"
#include "game/units/Unit.h"
#include "game/units/UnitsManager.h"

namespace quorvel {

void BombUnitKiller::OnTriggerEnter(engine::Collider& other) {
  Unit* unit = other.GetComponent<Unit>();
  if (!unit || unit->unitType() != UnitType::WALL || !LevelBomb) return;
  const std::optional<TEAM> winning = LevelBomb->GetCurrentlyWinningTeam();
  // A tie gives no winning team, so the wall stays.
  if (!winning || *winning != unit->Team) return;
  if (UnitsManager::Instance) UnitsManager::Instance->RemoveUnit(unit);
  engine::Destroy(unit->gameObject());
}

}  // namespace quorvel
