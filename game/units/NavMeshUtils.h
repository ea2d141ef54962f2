#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

namespace quorvel {

// Snaps world points onto the navigation mesh. Distances are world units; "closest" means within a
// sphere around the point.
class NavMeshUtils {
 public:
  // The closest mesh point within 1 unit on the areas of `areaMask` (bit n for area n), or
  // `position` when there is none.
  static glm::vec3 FindClosestNavMeshPoint(glm::vec3 position, std::int32_t areaMask);
  // The closest mesh point within `maxDistance` on every area, or `defaultPosition` when there is
  // none.
  static glm::vec3 FindClosestNavMeshPoint(glm::vec3 position, float maxDistance, glm::vec3 defaultPosition);
  // The same, answering `position` itself when there is none.
  static glm::vec3 FindClosestNavMeshPoint(glm::vec3 position, float maxDistance);
};

}  // namespace quorvel
