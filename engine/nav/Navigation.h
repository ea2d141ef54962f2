#pragma once

#include <glm/vec3.hpp>

#include <limits>

namespace engine {

// What Navigation::SamplePosition found.
struct NavMeshHit {
  // The mesh point; infinite on every axis when there is none.
  glm::vec3 Position{std::numeric_limits<float>::infinity()};
  // From the sampled point to `position`; infinite when there is none.
  float Distance = std::numeric_limits<float>::infinity();
  bool Hit = false;
};

// Queries of the world navigation mesh (see NavigationSystem), for game code.
class Navigation {
 public:
  // Every area, including those above 31 that a 32-bit mask cannot name.
  static constexpr int AllAreas = -1;

  // The closest point of the world mesh within the sphere of radius `maxDistance` around
  // `point`, on polygons of the areas in `areaMask` (bit n for area n; ALL_AREAS for every
  // area). Answers whether there is one; `hit` holds it, or no hit. Answers false when there
  // is no mesh, `point` is not finite or beyond NAV_WORLD_LIMIT, or `maxDistance` is negative
  // or not finite.
  static bool SamplePosition(glm::vec3 point, NavMeshHit& hit, float maxDistance, int areaMask);
};

}  // namespace engine
