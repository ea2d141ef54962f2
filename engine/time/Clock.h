#pragma once
#include <cstdint>

namespace engine {

// The game clock. Game time is the sum of the frames' durations, each clamped to
// maximumDeltaTime and scaled by the time scale; real time is the sum of the unclamped, unscaled
// durations. Kept in double so that long runs keep frame-level precision.
struct Clock {
  double Time = 0.0;          // game seconds since start
  double UnscaledTime = 0.0;  // real seconds since start
  float DeltaTime = 0.0f;     // this frame's game seconds
  float UnscaledDeltaTime = 0.0f;
  float TimeScale = 1.0f;
  float FixedDeltaTime = 0.02f;  // the fixed update interval, a project setting
  float MaximumDeltaTime = 1.0f / 3.0f;
  uint64_t FrameCount = 0;  // frames stepped so far; 1 during the first frame

  void Advance(double realSeconds);
};

}  // namespace engine
