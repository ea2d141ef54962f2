#include "engine/nav/internal/NavClosestPoly.h"

#include "engine/nav/NavArea.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

static_assert(sizeof(dtPolyRef) == sizeof(unsigned int),
              "polygon references cross the internal header as unsigned int");

namespace {

// Keeps the search box well inside the single tile's grid cell, whatever radius is asked.
constexpr float MAX_SEARCH_RADIUS = 4.0f * NAV_WORLD_LIMIT;
// Nearly every point asked about (a unit's feet, the bomb, a finger on the ground) lies on the
// mesh or just off it, while callers ask within up to ten units. The search looks this far first
// and widens to the radius asked only when it finds nothing so close: a box a few polygons across
// instead of a fifth of the arena. The answer is the same either way (see Find).
constexpr float NEAR_SEARCH_RADIUS = 1.0f;

// Detour's own nearest-polygon search ranks a point above a polygon by its height over it
// minus the climb height, and searches a box; we want the plain distance inside a sphere.
class ClosestPolyQuery final : public dtPolyQuery {
 public:
  ClosestPolyQuery(const dtNavMeshQuery& query, glm::vec3 centre, float maxDistance, std::uint64_t areaMask)
      : Query(query), Centre(centre), BestDistanceSq(maxDistance * maxDistance), AreaMask(areaMask) {}

  void process(const dtMeshTile* tile, dtPoly** polys, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      const dtPoly* poly = polys[i];
      if (poly->getType() != DT_POLYTYPE_GROUND || (AreaMask & (std::uint64_t{1} << poly->getArea())) == 0) continue;
      if (FlatBoundSq(*tile, *poly) > BestDistanceSq) continue;
      float closest[3];
      if (dtStatusFailed(Query.closestPointOnPoly(refs[i], &Centre.x, closest, nullptr))) continue;
      const glm::vec3 point(closest[0], closest[1], closest[2]);
      const glm::vec3 d = point - Centre;
      const float distanceSq = glm::dot(d, d);
      if (distanceSq <= BestDistanceSq) {
        BestDistanceSq = distanceSq;
        Best = NavPolyPoint{refs[i], point};
      }
    }
  }

  std::optional<NavPolyPoint> Best;

 private:
  // A lower bound of the squared distance to any point of the polygon: the distance over the
  // ground to the box of its corners. Detour's closest point lies over the polygon (its detail
  // triangles never leave it), so a polygon whose bound already exceeds the best distance cannot
  // win, and skipping it saves the height search over its detail triangles. The bound is
  // computed with the same roundings as the distance it bounds, so it never exceeds it.
  float FlatBoundSq(const dtMeshTile& tile, const dtPoly& poly) const {
    float minX = tile.verts[poly.verts[0] * 3], maxX = minX;
    float minZ = tile.verts[poly.verts[0] * 3 + 2], maxZ = minZ;
    for (int v = 1; v < poly.vertCount; ++v) {
      const float* p = &tile.verts[poly.verts[v] * 3];
      minX = std::min(minX, p[0]);
      maxX = std::max(maxX, p[0]);
      minZ = std::min(minZ, p[2]);
      maxZ = std::max(maxZ, p[2]);
    }
    const float dx = Centre.x < minX ? minX - Centre.x : (Centre.x > maxX ? Centre.x - maxX : 0.0f);
    const float dz = Centre.z < minZ ? minZ - Centre.z : (Centre.z > maxZ ? Centre.z - maxZ : 0.0f);
    return glm::dot(glm::vec3(dx, 0.0f, dz), glm::vec3(dx, 0.0f, dz));
  }

  const dtNavMeshQuery& Query;
  glm::vec3 Centre;
  float BestDistanceSq;
  std::uint64_t AreaMask;
};

}  // namespace

bool IsUsableNavPoint(glm::vec3 p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::abs(p.x) <= NAV_WORLD_LIMIT &&
         std::abs(p.y) <= NAV_WORLD_LIMIT && std::abs(p.z) <= NAV_WORLD_LIMIT;
}

std::optional<NavPolyPoint> NavClosestPoly::Find(const dtNavMeshQuery& query, const dtQueryFilter& filter,
                                                 glm::vec3 centre, float maxDistance, std::uint64_t areaMask) {
  const auto search = [&](float radius) -> std::optional<std::optional<NavPolyPoint>> {
    ClosestPolyQuery closest(query, centre, radius, areaMask);
    const float halfExtents[3] = {radius, radius, radius};
    if (dtStatusFailed(query.queryPolygons(&centre.x, halfExtents, &filter, &closest))) return std::nullopt;
    return closest.Best;
  };
  const float radius = std::min(maxDistance, MAX_SEARCH_RADIUS);
  // A point found within the near radius is the answer of the full search too: every polygon
  // as close or closer has a point in the near box, and the near box meets those polygons in
  // the same order as the full box does, so the same one wins a tie.
  if (radius > NEAR_SEARCH_RADIUS) {
    const auto near = search(NEAR_SEARCH_RADIUS);
    if (!near) return std::nullopt;
    if (*near) return *near;
  }
  const auto found = search(radius);
  return found ? *found : std::nullopt;
}

}  // namespace engine
