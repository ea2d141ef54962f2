/*
 * Spreads a 64-bit seed over four words of state and steps that state once per number drawn. Both
 * ranges use one draw, except an int range with max <= min, which leaves the state untouched.
 */
#include "engine/time/RandomGenerator.h"

namespace engine {
namespace {

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void RandomGenerator::Seed(uint64_t seed) {
  uint64_t x = seed;
  const uint64_t a = SplitMix(x), b = SplitMix(x);
  S[0] = static_cast<uint32_t>(a);
  S[1] = static_cast<uint32_t>(a >> 32);
  S[2] = static_cast<uint32_t>(b);
  S[3] = static_cast<uint32_t>(b >> 32);
  // A state of all zeros would stay zero for good, since each step only shifts, rotates and XORs
  // it.
  if ((S[0] | S[1] | S[2] | S[3]) == 0) S[0] = 1;
}

uint32_t RandomGenerator::NextUInt() {
  const uint32_t result = Rotl(S[1] * 5, 7) * 9;
  const uint32_t t = S[1] << 9;
  S[2] ^= S[0];
  S[3] ^= S[1];
  S[1] ^= S[2];
  S[0] ^= S[3];
  S[2] ^= t;
  S[3] = Rotl(S[3], 11);
  return result;
}

float RandomGenerator::Range(float min, float max) {
  // Dividing by the largest draw makes u reach exactly 1, so max can come out.
  const double u = static_cast<double>(NextUInt()) / 4294967295.0;
  return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

int RandomGenerator::Range(int min, int max) {
  if (max <= min) return min;
  // Widened before subtracting, because the distance between two ints may not fit in an int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // The high half of the product scales the draw without a modulo: for 10 to 20, a draw of
  // 2147483648 gives 10 + 5 = 15, and the largest draw gives 19.
  return static_cast<int>(min + static_cast<int64_t>((static_cast<uint64_t>(NextUInt()) * span) >> 32));
}

}  // namespace engine
