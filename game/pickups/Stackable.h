#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/pickups/StackableType.h"

namespace engine {
class Collider;
}

namespace quorvel {

class StackableHolder;

// A carryable item that flies to a holder and rests in a slot of its stack. It is resting (no
// holder, trigger on), flying (holder set, trigger off, at the roots of its scene) or stacked
// (under the holder's anchor, no holder, trigger still off). Only Collect starts a flight, also
// from the stacked state: that is how a hand-over moves an item.
class Stackable : public engine::Behaviour {
 public:
  // Fraction of the remaining way covered per second of flight.
  const float MoveSpeed = 15;

  template <class V>
  void Fields(V& v) {
    v("Type", Kind);
  }

  StackableType Type() const { return Kind; }
  // The holder the item is flying to; none while it rests or lies stacked.
  StackableHolder* currentHolder() const { return CurrentHolder.Get(); }

  void Awake() override;
  // Flies toward the slot, following a moving holder; within 0.25 of it the item lands.
  void LateUpdate() override;

  // Starts the flight to the newest slot of `holder`, which has just listed this item.
  void Collect(StackableHolder& holder);

 protected:
  StackableType Kind = StackableType::INGOT;
  engine::Ref<StackableHolder> CurrentHolder;

 private:
  // The holder moves a flying item's target when its stack closes up under it.
  friend class StackableHolder;

  // Distance to the slot under which the item counts as arrived and snaps onto it.
  static constexpr float ArrivalDistance = 0.25f;

  engine::Ref<engine::Collider> TriggerCollider;  // the collider on the item's own object
  glm::vec3 LocalHolderPos{0.0f};                 // the target slot, in the holder's stack space
};

}  // namespace quorvel
