#pragma once
#include "game/pickups/AbstractPlayerTrigger.h"

namespace quorvel {

// The demo player's trigger calls: collects the pick-up items it touches and puts the resting
// stackable items it touches on the stack of its own holder.
class DemoPlayerTrigger : public AbstractPlayerTrigger {
 public:
  template <class V>
  void Fields(V&) {}

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override { BaseTriggerExit(other); }
};

}  // namespace quorvel
