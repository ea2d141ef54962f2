#pragma once
#include <cstdint>

namespace engine {

// A set of collision layers: bit n set means layer n (0..31) is in the set.
using LayerMask = std::uint32_t;

inline constexpr int LAYER_COUNT = 32;
inline constexpr LayerMask NO_LAYERS = 0u;
inline constexpr LayerMask ALL_LAYERS = ~0u;

// The mask of one layer; layers outside 0..31 give the empty mask.
constexpr LayerMask LayerBit(int layer) {
  return (layer >= 0 && layer < LAYER_COUNT) ? (LayerMask{1} << layer) : NO_LAYERS;
}

}  // namespace engine
