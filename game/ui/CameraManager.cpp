/*
 * Each late update covers a share of the remaining way, holding x and y while a target is
 * followed.
 */
#include "game/ui/CameraManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/runtime/Time.h"

namespace quorvel {

void CameraManager::Awake() { StartPosition = transform().Position(); }

void CameraManager::LateUpdate() {
  const glm::vec3 current = transform().Position();
  const glm::vec3 goal = Target ? glm::vec3(current.x, current.y, Target->Position().z - ZDelta) : StartPosition;
  // A 0.02 s frame covers 12% of the way; the clamp stops a long frame from overshooting the goal.
  const float t = std::clamp(engine::Time::DeltaTime() * SPEED, 0.0f, 1.0f);
  transform().SetPosition(current + (goal - current) * t);
}

}  // namespace quorvel
