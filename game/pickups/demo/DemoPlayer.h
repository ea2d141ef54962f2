#pragma once
#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

#include "game/pickups/Player.h"

namespace quorvel {

// The player of the pick-up demo scene: registers as the player when it is created, then walks
// its path of world points at a steady speed and stops at the last one.
class DemoPlayer : public Player {
 public:
  float speed = 4;              // world units per second of game time
  std::vector<glm::vec3> path;  // world points, in walking order

  template <class V>
  void Fields(V& v) {
    v("speed", speed);
    v("path", path);
  }

  void Awake() override { Setup(); }
  void Update() override;

 private:
  size_t nextPoint = 0;
};

}  // namespace quorvel
