#pragma once

#include "engine/nav/NavGeometry.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace navtest {

// A flat rectangle at height y from (x0, z0) to (x1, z1). Facing up unless `facingDown`.
inline void AddGround(engine::NavGeometry& geometry, float x0, float z0, float x1, float z1, float y = 0.0f,
                      std::uint8_t area = engine::NAV_AREA_WALKABLE, bool facingDown = false) {
  const std::array<glm::vec3, 4> corners = {glm::vec3(x0, y, z0), glm::vec3(x0, y, z1), glm::vec3(x1, y, z1),
                                            glm::vec3(x1, y, z0)};
  // Counter-clockwise seen from above: (x0,z0) -> (x0,z1) -> (x1,z1).
  const std::array<std::uint32_t, 6> up = {0, 1, 2, 0, 2, 3};
  const std::array<std::uint32_t, 6> down = {0, 2, 1, 0, 3, 2};
  geometry.AddTriangles(corners, facingDown ? down : up, area);
}

// The battle field: 40 wide (x) and `length` long (z), y up, from the origin.
inline engine::NavGeometry Field(float length = 70.0f) {
  engine::NavGeometry geometry;
  geometry.SourceName = "test field";
  AddGround(geometry, 0.0f, 0.0f, 40.0f, length);
  return geometry;
}

// Whether a point lies inside an axis-aligned box footprint grown by `margin`.
inline bool InsideFootprint(glm::vec3 p, glm::vec3 centre, glm::vec3 halfExtents, float margin = 0.0f) {
  return p.x > centre.x - halfExtents.x - margin && p.x < centre.x + halfExtents.x + margin &&
         p.z > centre.z - halfExtents.z - margin && p.z < centre.z + halfExtents.z + margin;
}

}  // namespace navtest
