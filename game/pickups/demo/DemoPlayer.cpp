/*
 * Moves the object along its path, spending each frame's travel distance point by point.
 */
#include "game/pickups/demo/DemoPlayer.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/runtime/Time.h"

namespace quorvel {

void DemoPlayer::Update() {
  float step = Speed * engine::Time::DeltaTime();
  while (NextPoint < Path.size() && step > 0) {
    const glm::vec3 p = transform().Position();
    const glm::vec3 to = Path[NextPoint] - p;
    const float left = glm::length(to);
    if (left > step) {
      transform().SetPosition(p + to * (step / left));
      return;
    }
    transform().SetPosition(Path[NextPoint++]);
    // What is left carries on toward the next point: a step of 1.0 with 0.4 to go leaves 0.6.
    step -= left;
  }
}

}  // namespace quorvel
