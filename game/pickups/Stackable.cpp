#include "game/pickups/Stackable.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Time.h"
#include "game/pickups/StackableHolder.h"

namespace quorvel {

void Stackable::Awake() { triggerCollider = GetComponent<engine::Collider>(); }

void Stackable::Collect(StackableHolder& holder) {
  if (triggerCollider) triggerCollider->SetEnabled(false);
  transform().SetParent(nullptr, true);
  currentHolder_ = &holder;
  localHolderPos = holder.GetLocalHolderDestination();
}

void Stackable::LateUpdate() {
  StackableHolder* holder = currentHolder_.Get();
  if (!holder) return;
  // Without its anchor the holder has no stack space: the item waits where it is.
  engine::Transform* anchor = holder->StackablesHolder();
  if (!anchor) return;
  const glm::vec3 target = anchor->TransformPoint(localHolderPos);
  const glm::vec3 p = transform().Position();
  if (glm::distance(p, target) > ARRIVAL_DISTANCE) {
    const float t = std::clamp(engine::Time::DeltaTime() * MOVE_SPEED, 0.0f, 1.0f);
    transform().SetPosition(p + (target - p) * t);
    return;
  }
  transform().SetParent(anchor, true);
  transform().SetLocalPosition(localHolderPos);
  transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  currentHolder_ = nullptr;
}

}  // namespace quorvel
