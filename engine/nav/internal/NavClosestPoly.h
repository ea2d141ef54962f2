#pragma once

// Internal to engine/nav: closest-point search shared by sampling, paths and agents.

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>

class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

struct NavPolyPoint {
  unsigned int Ref = 0;  // a dtPolyRef
  glm::vec3 Point{0.0f};
};

class NavClosestPoly {
 public:
  // The polygon point closest to `centre` within the sphere of radius `maxDistance`, among
  // polygons that pass `filter` and whose area is in `areaMask`. `centre` must be finite and
  // within the world limit, `maxDistance` finite and >= 0 (the caller checks).
  static std::optional<NavPolyPoint> Find(const dtNavMeshQuery& query, const dtQueryFilter& filter, glm::vec3 centre,
                                          float maxDistance, std::uint64_t areaMask);
};

// Finite and within NAV_WORLD_LIMIT on every axis.
bool IsUsableNavPoint(glm::vec3 p);

}  // namespace engine
