/*
 * Gathers the triangles and obstacles of one build, refusing bad input before anything is stored.
 * Both AddTriangles overloads run CheckTriangles first, then Append the vertices and shifted
 * indices, then add the area ids, so a refused call leaves the lists as they were and there stays
 * one area id for every three indices. Refusals pass through Refuse, which reports them under
 * SourceName.
 */
#include "engine/nav/NavGeometry.h"

#include "engine/base/Report.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <sstream>

namespace engine {

namespace {

// A rotation this far from unit length is a caller's mistake, not rounding.
constexpr float ROTATION_LENGTH_TOLERANCE = 1e-3f;

// The limit holds for each axis on its own and includes the limit itself, so the allowed space is
// a cube about the origin.
bool IsInsideWorld(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::abs(v.x) <= NAV_WORLD_LIMIT &&
         std::abs(v.y) <= NAV_WORLD_LIMIT && std::abs(v.z) <= NAV_WORLD_LIMIT;
}

void Refuse(const std::string& source, const std::string& field, const std::string& reason) {
  ReportLine() << "nav: " << source << ": " << field << ": " << reason << "; nothing added";
}

}  // namespace

bool NavGeometry::AddTriangles(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices,
                               std::uint8_t area) {
  // The empty span skips the check of ids per triangle; the one shared id is checked instead.
  if (!CheckTriangles(vertices, indices, {}, area)) return false;
  Append(vertices, indices);
  AreaList.insert(AreaList.end(), indices.size() / 3, area);
  return true;
}

bool NavGeometry::AddTriangles(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices,
                               std::span<const std::uint8_t> areas) {
  // Compares by multiplying because a division would round: 7 indices / 3 gives 2 and would match
  // two area ids, while 2 * 3 = 6 does not equal 7.
  if (areas.size() * 3 != indices.size()) {
    std::ostringstream reason;
    reason << areas.size() << " area ids for " << indices.size() << " indices; one per triangle is needed";
    Refuse(SourceName, "areas", reason.str());
    return false;
  }
  // NAV_AREA_WALKABLE merely fills the shared-area parameter here; the ids stored come from
  // `areas`.
  if (!CheckTriangles(vertices, indices, areas, NAV_AREA_WALKABLE)) return false;
  Append(vertices, indices);
  AreaList.insert(AreaList.end(), areas.begin(), areas.end());
  return true;
}

bool NavGeometry::CheckTriangles(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices,
                                 std::span<const std::uint8_t> areas, std::uint8_t sharedArea) const {
  if (indices.size() % 3 != 0) {
    Refuse(SourceName, "indices", std::to_string(indices.size()) + " indices is not a whole number of triangles");
    return false;
  }
  if (sharedArea >= NAV_AREA_COUNT) {
    Refuse(SourceName, "area",
           "area id " + std::to_string(sharedArea) + " is not below " + std::to_string(NAV_AREA_COUNT));
    return false;
  }
  for (std::size_t i = 0; i < areas.size(); ++i) {
    if (areas[i] >= NAV_AREA_COUNT) {
      Refuse(SourceName, "areas[" + std::to_string(i) + "]",
             "area id " + std::to_string(areas[i]) + " is not below " + std::to_string(NAV_AREA_COUNT));
      return false;
    }
  }
  // Vertex count must fit the index type the library takes.
  if (VertexList.size() + vertices.size() > static_cast<std::size_t>(INT32_MAX) ||
      IndexList.size() + indices.size() > static_cast<std::size_t>(INT32_MAX)) {
    Refuse(SourceName, "vertices", "too many vertices or indices for one build");
    return false;
  }
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    if (!IsInsideWorld(vertices[i])) {
      Refuse(SourceName, "vertices[" + std::to_string(i) + "]",
             "not a finite point within " + std::to_string(static_cast<int>(NAV_WORLD_LIMIT)) + " units of the origin");
      return false;
    }
  }
  // Indices count from the start of this call's vertices, not from those already stored, so they
  // are checked against this call's count before Append shifts them.
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (indices[i] >= vertices.size()) {
      Refuse(SourceName, "indices[" + std::to_string(i) + "]",
             "index " + std::to_string(indices[i]) + " is out of range (" + std::to_string(vertices.size()) +
                 " vertices)");
      return false;
    }
  }
  return true;
}

// Needs input that CheckTriangles has passed: its INT32_MAX bound keeps `base + index` from
// overflowing.
void NavGeometry::Append(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices) {
  // Taken before the insert, while it is still the position of the first new vertex: with 4
  // vertices stored, a caller's index 2 becomes 6.
  const auto base = static_cast<std::uint32_t>(VertexList.size());
  VertexList.insert(VertexList.end(), vertices.begin(), vertices.end());
  IndexList.reserve(IndexList.size() + indices.size());
  for (std::uint32_t index : indices) IndexList.push_back(base + index);
}

bool NavGeometry::AddObstacle(const NavObstacle& obstacle) {
  if (!IsInsideWorld(obstacle.Centre)) {
    Refuse(SourceName, "obstacle centre", "not a finite point within the world limit");
    return false;
  }
  const glm::vec3 h = obstacle.HalfExtents;
  // Zero extents are accepted, so an obstacle may be flat.
  if (!std::isfinite(h.x) || !std::isfinite(h.y) || !std::isfinite(h.z) || h.x < 0.0f || h.y < 0.0f || h.z < 0.0f ||
      h.x > NAV_WORLD_LIMIT || h.y > NAV_WORLD_LIMIT || h.z > NAV_WORLD_LIMIT) {
    Refuse(SourceName, "obstacle half extents", "must be finite, >= 0 and within the world limit");
    return false;
  }
  const glm::quat q = obstacle.Rotation;
  const float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  // A length of 1.0005 passes and 1.002 is refused. The rotation is stored as given, not
  // normalised, and a NaN component ends up here as a NaN length.
  if (!std::isfinite(length) || std::abs(length - 1.0f) > ROTATION_LENGTH_TOLERANCE) {
    Refuse(SourceName, "obstacle rotation", "not a unit quaternion");
    return false;
  }
  ObstacleList.push_back(obstacle);
  return true;
}

// Settings and SourceName stay, so the object can be filled again for the same source.
void NavGeometry::Clear() {
  VertexList.clear();
  IndexList.clear();
  AreaList.clear();
  ObstacleList.clear();
}

}  // namespace engine
