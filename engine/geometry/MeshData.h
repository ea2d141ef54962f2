#pragma once
// Triangle geometry on the CPU side, ready to upload. Front faces wind counter-clockwise.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace engine {

struct MeshData {
  std::vector<glm::vec3> Positions;
  // Empty = computed from the triangles (smooth); otherwise one per position.
  std::vector<glm::vec3> Normals;
  // Empty = all zero; otherwise one per position.
  std::vector<glm::vec2> Uvs;
  // Three per triangle, each below Positions.size().
  std::vector<std::uint32_t> Indices;
};

}  // namespace engine
