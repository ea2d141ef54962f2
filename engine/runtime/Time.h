#pragma once
#include <cstdint>

namespace engine {

// The current engine's clock, as game code reads it.
struct Time {
  static float Now();  // game seconds since start
  static double NowPrecise();
  static float DeltaTime();  // this frame's game seconds
  static float UnscaledDeltaTime();
  static float UnscaledTime();
  static float FixedDeltaTime();
  static float TimeScale();
  // Scales game time; 0 stops it. Negative values count as 0.
  static void SetTimeScale(float scale);
  static uint64_t FrameCount();
};

}  // namespace engine
