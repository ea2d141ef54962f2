#pragma once
// Internal to engine/render: the GL texture an atlas lives in.
#include <cstdint>

namespace engine {

// A square RGBA8 texture of `edge` pixels, transparent, clamped at its edges and filtered linearly
// (through its mip levels when `mipmapped`); its GL name. Needs the GL context current.
std::uint32_t CreateAtlasTexture(int edge, bool mipmapped);

}  // namespace engine
