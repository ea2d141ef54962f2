#pragma once

#include "engine/nav/NavArea.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavObstacle.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// The input of one navigation-mesh build: world-space triangles with an area id each, the
// obstacles that carve holes in them, and the build settings.
//
// Winding: a triangle (a, b, c) faces along (b - a) x (c - a). Floors must face up, which
// means their corners run counter-clockwise seen from above. A triangle facing down (or
// steeper than AgentMaxSlope) is never walkable, but it still blocks: it is solid to
// rasterisation, like the underside of a box.
//
// Content is checked as it is added: a call with a non-finite vertex, a vertex beyond
// NAV_WORLD_LIMIT, an index out of range, an index count that is not a multiple of three or
// an area id >= NAV_AREA_COUNT adds nothing, reports the fault on stderr (with SourceName) and
// answers false.
class NavGeometry {
 public:
  NavBuildSettings Settings;
  // Names the geometry in error reports (a surface or scene object path).
  std::string SourceName = "nav geometry";

  bool AddTriangles(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices,
                    std::uint8_t area = NAV_AREA_WALKABLE);
  // `areas` holds one area id per triangle.
  bool AddTriangles(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices,
                    std::span<const std::uint8_t> areas);
  // Refuses (reports, answers false) a non-finite obstacle, negative half extents, a
  // non-unit rotation or a centre beyond NAV_WORLD_LIMIT.
  bool AddObstacle(const NavObstacle& obstacle);
  void Clear();

  std::span<const glm::vec3> Vertices() const { return VertexList; }
  // Three indices into Vertices() per triangle.
  std::span<const std::uint32_t> Indices() const { return IndexList; }
  // One area id per triangle.
  std::span<const std::uint8_t> Areas() const { return AreaList; }
  std::span<const NavObstacle> Obstacles() const { return ObstacleList; }
  std::size_t TriangleCount() const { return AreaList.size(); }

 private:
  bool CheckTriangles(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices,
                      std::span<const std::uint8_t> areas, std::uint8_t sharedArea) const;
  void Append(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices);

  std::vector<glm::vec3> VertexList;
  std::vector<std::uint32_t> IndexList;
  std::vector<std::uint8_t> AreaList;
  std::vector<NavObstacle> ObstacleList;
};

}  // namespace engine
