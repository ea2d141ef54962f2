#pragma once
#include <cstring>
#include <type_traits>

namespace engine {

// Whether two values hold the same bits: what a cache of a computation from floats keys on, where
// == would take -0 for +0 and never match a NaN. For plain values without padding (vectors,
// quaternions, matrices).
template <class T>
bool SameBits(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T>);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace engine
