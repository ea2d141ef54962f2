#pragma once
#include <cstdint>

namespace engine {

// The built-in shapes. Sizes are in units of the model that scales them:
// box: 1 x 1 x 1 about the origin; sphere: diameter 1; cylinder: diameter 1, height 1 along Y, centred;
// capsule: diameter 1, height 2 along Y, centred; cone: base diameter 1 at y = -0.5, tip at y = +0.5;
// quad: 1 x 1 in the XZ plane facing +Y; disc: diameter 1 in XZ facing +Y; ring: outer diameter 1,
// inner diameter 0.9, in XZ facing +Y (range circles). Front faces wind counter-clockwise.
enum class PrimitiveKind : std::uint8_t { Box, Sphere, Cylinder, Capsule, Cone, Quad, Disc, Ring };
inline constexpr int PRIMITIVE_KIND_COUNT = 8;

}  // namespace engine
