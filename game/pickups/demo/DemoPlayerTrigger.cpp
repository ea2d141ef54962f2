#include "game/pickups/demo/DemoPlayerTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/pickups/Stackable.h"
#include "game/pickups/StackableHolder.h"

namespace quorvel {

void DemoPlayerTrigger::OnTriggerEnter(engine::Collider& other) {
  BaseTriggerEnter(other);
  // A carried item's trigger is off, so only resting items are ever touched here.
  Stackable* item = other.GetComponent<Stackable>();
  StackableHolder* holder = GetComponent<StackableHolder>();
  if (item && holder) holder->Collect(*item);
}

}  // namespace quorvel
