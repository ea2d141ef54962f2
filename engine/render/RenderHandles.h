#pragma once
// Value handles for what the renderer keeps on the GPU. A handle names a slot and the generation that
// filled it, so a handle to a released mesh or texture is detected and never drawn with the wrong data.
// A default handle is "none".
#include <cstdint>

#include "engine/geometry/PrimitiveKind.h"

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

// Built-in meshes live in fixed slots, so models can name them before any renderer exists.
constexpr MeshHandle BuiltInMesh(PrimitiveKind kind) { return MeshHandle{static_cast<std::uint32_t>(kind), 1}; }

}  // namespace engine
