#pragma once

namespace engine {

// How one agent moves. Lengths in world units, times in seconds.
struct NavAgentParams {
  float Radius = 0.5f;        // > 0, at most the mesh's NavCrowdSettings::MaxAgentRadius
  float Height = 2.0f;        // > 0
  float Speed = 3.0f;         // top speed, units per second; >= 0
  float Acceleration = 8.0f;  // units per second squared; > 0
  // The agent stops (its destination is dropped) once it is this close to the end of its
  // path, or within a small fixed tolerance when 0; >= 0.
  float StoppingDistance = 0.0f;
  // How hard the agent keeps away from its neighbours beyond simply not overlapping them;
  // 0 = off. Separation acts over the whole avoidance range, so a large weight keeps agents
  // from reaching destinations close to each other; >= 0.
  float SeparationWeight = 0.0f;
};

}  // namespace engine
