#pragma once

#include <glm/vec3.hpp>

#include <vector>

namespace engine {

// A path as NavMeshAgent::CalculatePath answers it, in the names game code uses; the statuses
// mean what NavPathStatus's Complete, Partial and Invalid mean (an agent off the mesh also
// gets PathInvalid).
enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

struct NavMeshPath {
  NavMeshPathStatus Status = NavMeshPathStatus::PathInvalid;
  std::vector<glm::vec3> Corners;  // start to end, both included; empty when PathInvalid

  void ClearCorners() {
    Corners.clear();
    Status = NavMeshPathStatus::PathInvalid;
  }
};

}  // namespace engine
