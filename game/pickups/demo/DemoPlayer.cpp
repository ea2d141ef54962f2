#include "game/pickups/demo/DemoPlayer.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/runtime/Time.h"

namespace quorvel {

void DemoPlayer::Update() {
  float step = speed * engine::Time::DeltaTime();
  while (nextPoint < path.size() && step > 0) {
    const glm::vec3 p = transform().Position();
    const glm::vec3 to = path[nextPoint] - p;
    const float left = glm::length(to);
    if (left > step) {
      transform().SetPosition(p + to * (step / left));
      return;
    }
    transform().SetPosition(path[nextPoint++]);
    step -= left;
  }
}

}  // namespace quorvel
