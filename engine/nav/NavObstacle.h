#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// An oriented box that carves a hole in the walkable area. The hole covers the box's
// footprint grown by the agent radius, on every floor from one agent height below the box up
// to its top (an agent cannot stand under a box its head would hit).
struct NavObstacle {
  glm::vec3 Centre{0.0f};       // world position of the box centre
  glm::vec3 HalfExtents{0.5f};  // half sizes along the box's own axes; finite, >= 0
  glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};

  // A box turned about the up axis by `yawRadians` (counter-clockwise seen from above).
  static NavObstacle Box(glm::vec3 centre, glm::vec3 halfExtents, float yawRadians = 0.0f);
};

}  // namespace engine
