#pragma once

// Internal to engine/nav: turns NavGeometry into the data of one Detour tile.

#include "engine/nav/NavGeometry.h"

#include <memory>

namespace engine {

// Built: Data holds a tile. Empty: the geometry is fine but nothing is walkable, so the mesh
// should become empty. Refused: bad settings or the library failed (reported on stderr).
enum class NavBuildOutcome { Built, Empty, Refused };

// Owns tile data allocated by Detour until a dtNavMesh takes it over.
struct NavTileBuild {
  NavBuildOutcome Outcome = NavBuildOutcome::Refused;
  unsigned char* Data = nullptr;
  int Size = 0;

  NavTileBuild() = default;
  ~NavTileBuild();
  NavTileBuild(const NavTileBuild&) = delete;
  NavTileBuild& operator=(const NavTileBuild&) = delete;
  // Hands the data over; the caller frees it or gives it to a dtNavMesh.
  unsigned char* Release();
};

// The largest polygon count one tile may hold: it sets how many bits of a polygon reference
// name the polygon, the rest tell rebuilt tiles apart.
inline constexpr int NAV_MAX_TILE_POLYS = 1 << 16;

// The largest voxel grid one build may use (cells across times cells along); bounds the
// memory of a build at a few tens of megabytes.
inline constexpr long long NAV_MAX_GRID_CELLS = 1LL << 22;

// The part of a build that the ground alone decides (settings, triangles and their areas): the
// floor rasterised into voxels and filtered, before any obstacle carves it. Immutable once made,
// so builds on other threads may share it.
struct NavGroundField;

class NavTileBuilder {
 public:
  // Safe to call from any thread; touches nothing but its argument.
  static std::unique_ptr<NavTileBuild> Build(const NavGeometry& geometry);

  // The same build in two steps, so that the obstacle layouts of one arena share the first.
  // Ground rasterises the geometry's ground; it answers null, with the outcome in `stopped`,
  // when the geometry is refused or holds nothing to walk on. FromGround carves the obstacles
  // into a copy of the ground and makes the tile; `ground` must come from a geometry with the
  // same settings, triangles and areas. Both are safe to call from any thread.
  static std::shared_ptr<const NavGroundField> Ground(const NavGeometry& geometry,
                                                      std::unique_ptr<NavTileBuild>& stopped);
  static std::unique_ptr<NavTileBuild> FromGround(const NavGeometry& geometry, const NavGroundField& ground);
};

}  // namespace engine

namespace engine {

// Every polygon carries this flag; the query filters ask for it. Polygons without flags are
// invisible to Detour's default filter.
inline constexpr unsigned short NAV_POLY_WALKABLE_FLAG = 1;

}  // namespace engine
