#pragma once
// Value handles for what the renderer keeps on the GPU. A handle names a slot and the generation that
// filled it, so a handle to a released mesh or texture is detected and never drawn with the wrong data.
// A default handle is "none".
#include <cstdint>

namespace engine {

struct MeshHandle {
  std::uint32_t Index = 0;
  std::uint32_t Generation = 0;  // 0 = none
  explicit operator bool() const { return Generation != 0; }
  friend bool operator==(const MeshHandle&, const MeshHandle&) = default;
};

struct TextureHandle {
  std::uint32_t Index = 0;
  std::uint32_t Generation = 0;  // 0 = none
  explicit operator bool() const { return Generation != 0; }
  friend bool operator==(const TextureHandle&, const TextureHandle&) = default;
};

// The shapes every renderer has from its start. Sizes are in units of the model that scales them:
// box: 1 x 1 x 1 about the origin; sphere: diameter 1; cylinder: diameter 1, height 1 along Y, centred;
// capsule: diameter 1, height 2 along Y, centred; cone: base diameter 1 at y = -0.5, tip at y = +0.5;
// quad: 1 x 1 in the XZ plane facing +Y; disc: diameter 1 in XZ facing +Y; ring: outer diameter 1,
// inner diameter 0.9, in XZ facing +Y (range circles). Front faces wind counter-clockwise.
enum class PrimitiveKind : std::uint8_t { Box, Sphere, Cylinder, Capsule, Cone, Quad, Disc, Ring };
inline constexpr int PRIMITIVE_KIND_COUNT = 8;

// Built-in meshes live in fixed slots, so models can name them before any renderer exists.
constexpr MeshHandle BuiltInMesh(PrimitiveKind kind) {
  return MeshHandle{static_cast<std::uint32_t>(kind), 1};
}

}  // namespace engine
