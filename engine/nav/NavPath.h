#pragma once

#include <glm/vec3.hpp>

#include <vector>

namespace engine {

// Complete: the path ends at the requested point. Partial: it ends at the reachable point
// nearest to it (another island, or the edge of an obstacle the point lies in). Invalid: there
// is no path at all (a bad point, or no mesh near the start or the end).
enum class NavPathStatus { Complete, Partial, Invalid };

struct NavPath {
  NavPathStatus Status = NavPathStatus::Invalid;
  // Turning points from the start to the end, both included; empty when Invalid.
  std::vector<glm::vec3> Corners;
};

}  // namespace engine
