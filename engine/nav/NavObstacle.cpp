/*
 * Makes a carving box that is turned about the up axis only.
 */
#include "engine/nav/NavObstacle.h"

namespace engine {

NavObstacle NavObstacle::Box(glm::vec3 centre, glm::vec3 halfExtents, float yawRadians) {
  return NavObstacle{centre, halfExtents, glm::angleAxis(yawRadians, glm::vec3(0.0f, 1.0f, 0.0f))};
}

}  // namespace engine
