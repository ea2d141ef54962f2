#pragma once

namespace engine {

// Sizes fixed when a NavMesh is made.
struct NavCrowdSettings {
  int MaxAgents = 512;          // agents alive at once; >= 1
  float MaxAgentRadius = 1.5f;  // the widest agent allowed; > 0
};

}  // namespace engine
