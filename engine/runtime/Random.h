#pragma once
#include <cstdint>

#include "engine/time/RandomGenerator.h"

namespace engine {

// The current engine's generator, as game code reads it.
struct Random {
  static void InitState(uint64_t seed);
  static float Range(float min, float max);
  static int Range(int min, int max);
  static float Value();  // [0, 1]
};

}  // namespace engine
