/*
 * Passes the Unit on an entering or leaving collider to the bomb, which ignores the null from a
 * collider without one.
 */
#include "game/bomb/BombTrigger.h"

#include "engine/physics/Collider.h"
#include "game/bomb/Bomb.h"
#include "game/units/Unit.h"

namespace quorvel {

void BombTrigger::OnTriggerEnter(engine::Collider& other) {
  if (LevelBomb) LevelBomb->TriggerIn(other.GetComponent<Unit>());
}

void BombTrigger::OnTriggerExit(engine::Collider& other) {
  if (LevelBomb) LevelBomb->TriggerOut(other.GetComponent<Unit>());
}

}  // namespace quorvel
