#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A set of collision layers: bit n set means layer n (0..31) is in the set. It converts to and from
// its bits, so masks combine with |, & and ~ and pass wherever a mask is expected.
//
// The named helpers read the running engine's layer table (assets/layers.json, see LayerTable and
// PhysicsSystem::Layers); without an engine every name is unknown.
struct LayerMask {
  std::uint32_t Bits = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(std::uint32_t bits) : Bits(bits) {}
  constexpr operator std::uint32_t() const { return Bits; }
  constexpr LayerMask& operator|=(LayerMask other) {
    Bits |= other.Bits;
    return *this;
  }
  constexpr LayerMask& operator&=(LayerMask other) {
    Bits &= other.Bits;
    return *this;
  }

  // The layer mask built from layer names: `LayerMask::GetMask("Ground", "Water")`. A name the
  // table does not know adds nothing and is reported on stderr once.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  template <class... Names>
  static LayerMask GetMask(const Names&... names) {
    return GetMask({std::string_view(names)...});
  }
  // The number of a layer by name, or -1 when no layer has the name (case-sensitive).
  static int NameToLayer(std::string_view name);
  // The name of a layer; empty when the number is outside 0..31 or the layer has no name.
  static std::string LayerToName(int layer);
};

inline constexpr int LAYER_COUNT = 32;
inline constexpr LayerMask NO_LAYERS = 0u;
inline constexpr LayerMask ALL_LAYERS = ~0u;

// The mask of one layer; layers outside 0..31 give the empty mask.
constexpr LayerMask LayerBit(int layer) {
  return (layer >= 0 && layer < LAYER_COUNT) ? LayerMask(std::uint32_t{1} << layer) : NO_LAYERS;
}

}  // namespace engine
