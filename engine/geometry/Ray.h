#pragma once
#include <glm/vec3.hpp>

namespace engine {

// A ray in world space; direction is normalised.
struct Ray {
  glm::vec3 Origin{0.0f};
  glm::vec3 Direction{0.0f, 0.0f, 1.0f};
};

}  // namespace engine
