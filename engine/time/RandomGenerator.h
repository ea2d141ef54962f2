#pragma once
#include <cstdint>

namespace engine {

// Seeded random numbers (xoshiro128**). The same seed gives the same numbers on every machine:
// no standard-library distribution is involved.
class RandomGenerator {
 public:
  explicit RandomGenerator(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t NextUInt();
  // A float in [min, max], both ends possible.
  float Range(float min, float max);
  // An int in [min, max): the upper end is excluded; min when max <= min.
  int Range(int min, int max);

 private:
  uint32_t S[4];
};

}  // namespace engine
