#pragma once
#include "engine/core/Behaviour.h"

namespace engine {
class Collider;
}

namespace quorvel {

// The trigger logic of whatever collects pick-up items. A subclass calls these from its own
// trigger callbacks: BaseTriggerEnter when a body starts touching its trigger volume,
// BaseTriggerStay while it touches, BaseTriggerExit when it leaves.
class AbstractPlayerTrigger : public engine::Behaviour {
 protected:
  AbstractPlayerTrigger() = default;

  // Collects a Collectible on the touching object: adds its value to the inventory, plays its
  // sound and destroys it. An item already destroyed gives nothing, so two collectors touching it
  // in the same step count it once; without an inventory the item is left in place.
  virtual void BaseTriggerEnter(engine::Collider& other);
  virtual void BaseTriggerStay(engine::Collider& /*other*/) {}
  virtual void BaseTriggerExit(engine::Collider& /*other*/) {}
};

}  // namespace quorvel
