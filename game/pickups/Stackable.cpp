/*
 * Carries an item into a holder's stack: Collect records the holder and the slot, then LateUpdate
 * closes the distance frame by frame until the item is parented to the anchor. CurrentHolder being
 * set is what marks a flight, so clearing it ends the movement.
 */
#include "game/pickups/Stackable.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Time.h"
#include "game/pickups/StackableHolder.h"

namespace quorvel {

void Stackable::Awake() { TriggerCollider = GetComponent<engine::Collider>(); }

void Stackable::Collect(StackableHolder& holder) {
  if (TriggerCollider) TriggerCollider->SetEnabled(false);
  transform().SetParent(nullptr, true);
  CurrentHolder = &holder;
  LocalHolderPos = holder.GetLocalHolderDestination();
}

void Stackable::LateUpdate() {
  StackableHolder* holder = CurrentHolder.Get();
  if (!holder) return;
  // Without its anchor the holder has no stack space: the item waits where it is.
  engine::Transform* anchor = holder->StackablesHolder();
  if (!anchor) return;
  const glm::vec3 target = anchor->TransformPoint(LocalHolderPos);
  const glm::vec3 p = transform().Position();
  if (glm::distance(p, target) > ArrivalDistance) {
    // A frame of 0.02 s gives t = 0.3, so 30% of the remaining way; the clamp keeps a long frame
    // from overshooting the slot.
    const float t = std::clamp(engine::Time::DeltaTime() * MoveSpeed, 0.0f, 1.0f);
    transform().SetPosition(p + (target - p) * t);
    return;
  }
  transform().SetParent(anchor, true);
  transform().SetLocalPosition(LocalHolderPos);
  transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  CurrentHolder = nullptr;
}

}  // namespace quorvel
