#pragma once

#include <cstdint>

namespace engine {

// Area ids tag walkable ground (grass, road, bridge...). They range over 0..NAV_AREA_COUNT-1;
// area 0 is the default walkable ground. An area mask has bit `1 << area` set for each area
// a query may use.
inline constexpr int NAV_AREA_COUNT = 64;
inline constexpr std::uint8_t NAV_AREA_WALKABLE = 0;
inline constexpr std::uint64_t NAV_ALL_AREAS = ~std::uint64_t{0};

// Geometry, query points and agent positions must lie within this distance of the origin on
// every axis (world units). Points farther out are refused, never handed to the library.
inline constexpr float NAV_WORLD_LIMIT = 10000.0f;

}  // namespace engine
