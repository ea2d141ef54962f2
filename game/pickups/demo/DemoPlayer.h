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
  float Speed = 4;              // world units per second of game time
  std::vector<glm::vec3> Path;  // world points, in walking order

  template <class V>
  void Fields(V& v) {
    v("speed", Speed);
    v("path", Path);
  }

  void Awake() override { Setup(); }
  void Update() override;

 private:
  size_t NextPoint = 0;
};

}  // namespace quorvel
