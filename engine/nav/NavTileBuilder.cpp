/*
 * Turns triangles and obstacle boxes into one Detour tile with Recast, in two halves. Ground
 * checks the settings, sizes the voxel grid and rasterises the triangles; FromGround copies that
 * ground, carves the obstacles, erodes, splits it into regions and makes contours, polygons,
 * height detail and the tile. Build runs one after the other. A step that cannot go on answers a
 * build whose outcome is Empty (nothing walkable) or Refused (reported, with the setting or step
 * at fault).
 */
#include "engine/nav/internal/NavTileBuilder.h"

#include "engine/base/Report.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <RecastAlloc.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "vertices are handed to Recast as packed floats");

// Detour allocated the bytes, so Detour's own free must release them; after Release there is
// nothing left to free.
NavTileBuild::~NavTileBuild() { dtFree(Data); }

// Hands the bytes to the caller, who must then release them with Detour's allocator. Clearing Data
// keeps the destructor from freeing them a second time.
unsigned char* NavTileBuild::Release() {
  unsigned char* data = Data;
  Data = nullptr;
  Size = 0;
  return data;
}

namespace {

// Recast packs polygons of up to this many corners; Detour allows at most 6.
constexpr int VERTS_PER_POLY = 6;
// The compact heightfield keeps span heights in 8 bits.
constexpr int MAX_HEIGHT_CELLS = 255;

// Recast reserves area 0 for "not walkable", so our areas 0..63 run as 1..64 inside Recast
// and go back to 0..63 when the Detour tile is made (Detour has no null area).
constexpr unsigned char ToRecastArea(std::uint8_t area) { return static_cast<unsigned char>(area + 1); }

// Gathers the library's error messages so that a refusal can quote them; warnings and progress
// lines are dropped.
class BuildLog final : public rcContext {
 public:
  BuildLog() : rcContext(true) { enableTimer(false); }
  const std::string& Errors() const { return Text; }

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category != RC_LOG_ERROR) return;
    if (!Text.empty()) Text += "; ";
    // A negative length is raised to 0, because the cast would make it a huge size.
    Text.append(msg, static_cast<std::size_t>(std::max(len, 0)));
  }

 private:
  std::string Text;
};

// Recast objects must go back through their own free functions. These deleters let every early
// return in the build release what it holds.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// A result that carries no tile, for builds that end as empty or refused.
std::unique_ptr<NavTileBuild> Outcome(NavBuildOutcome outcome) {
  auto build = std::make_unique<NavTileBuild>();
  build->Outcome = outcome;
  return build;
}

std::unique_ptr<NavTileBuild> Refuse(const NavGeometry& geometry, const std::string& field, const std::string& reason) {
  ReportLine() << "nav: " << geometry.SourceName << ": " << field << ": " << reason << "; build refused";
  return Outcome(NavBuildOutcome::Refused);
}

std::unique_ptr<NavTileBuild> LibraryFailed(const NavGeometry& geometry, const char* step, const BuildLog& log) {
  // The log can be empty when an allocation answered null before the library ran, so a general
  // reason stands in.
  return Refuse(geometry, step, log.Errors().empty() ? std::string("the navigation library failed") : log.Errors());
}

// Names the first setting that is out of range, or answers an empty string.
std::string CheckSettings(const NavBuildSettings& s, std::string& reason) {
  // Each range check starts with this one, because NaN compares false with everything and would
  // slip past the comparisons.
  auto finite = [](float v) { return std::isfinite(v); };
  // The two cell sizes are checked first, as the agent checks below divide by them.
  if (!finite(s.CellSize) || s.CellSize <= 0.0f || s.CellSize > 100.0f) {
    reason = "must be a finite number in (0, 100]";
    return "Settings.CellSize";
  }
  if (!finite(s.CellHeight) || s.CellHeight <= 0.0f || s.CellHeight > 100.0f) {
    reason = "must be a finite number in (0, 100]";
    return "Settings.CellHeight";
  }
  if (!finite(s.AgentRadius) || s.AgentRadius < 0.0f || s.AgentRadius / s.CellSize > MAX_HEIGHT_CELLS) {
    reason = "must be finite, >= 0 and at most 255 cells";
    return "Settings.AgentRadius";
  }
  // Rounded up as in ConfigFor, so the number tested is the one Recast gets: a height of 0.5 over
  // cells of 0.25 spans 2 and is refused.
  if (!finite(s.AgentHeight) || std::ceil(s.AgentHeight / s.CellHeight) < 3.0f ||
      std::ceil(s.AgentHeight / s.CellHeight) > MAX_HEIGHT_CELLS) {
    reason = "must be finite and span 3 to 255 cell heights";
    return "Settings.AgentHeight";
  }
  if (!finite(s.AgentMaxClimb) || s.AgentMaxClimb < 0.0f || s.AgentMaxClimb / s.CellHeight > MAX_HEIGHT_CELLS) {
    reason = "must be finite, >= 0 and at most 255 cell heights";
    return "Settings.AgentMaxClimb";
  }
  if (!finite(s.AgentMaxSlope) || s.AgentMaxSlope < 0.0f || s.AgentMaxSlope >= 90.0f) {
    reason = "must be an angle in [0, 90) degrees";
    return "Settings.AgentMaxSlope";
  }
  if (!finite(s.MinRegionArea) || s.MinRegionArea < 0.0f || s.MinRegionArea > 1e8f) {
    reason = "must be finite and >= 0";
    return "Settings.MinRegionArea";
  }
  if (!finite(s.MergeRegionArea) || s.MergeRegionArea < 0.0f || s.MergeRegionArea > 1e8f) {
    reason = "must be finite and >= 0";
    return "Settings.MergeRegionArea";
  }
  if (!finite(s.MaxEdgeLength) || s.MaxEdgeLength < 0.0f || s.MaxEdgeLength > 1e6f) {
    reason = "must be finite and >= 0";
    return "Settings.MaxEdgeLength";
  }
  if (!finite(s.MaxSimplificationError) || s.MaxSimplificationError < 0.0f || s.MaxSimplificationError > 1e6f) {
    reason = "must be finite and >= 0";
    return "Settings.MaxSimplificationError";
  }
  // Recast would take 0 as "no height detail", but its detail pass crashes on it.
  if (!finite(s.DetailSampleDistance) || s.DetailSampleDistance < 0.9f || s.DetailSampleDistance > 1e6f) {
    reason = "must be a finite number >= 0.9";
    return "Settings.DetailSampleDistance";
  }
  if (!finite(s.DetailSampleMaxError) || s.DetailSampleMaxError < 0.0f || s.DetailSampleMaxError > 1e6f) {
    reason = "must be finite and >= 0";
    return "Settings.DetailSampleMaxError";
  }
  // An enum can hold a number that names none of its values; Partition() would then fail without
  // telling why.
  if (s.Partition != NavPartition::Watershed && s.Partition != NavPartition::Monotone &&
      s.Partition != NavPartition::Layers) {
    reason = "is not a known partition";
    return "Settings.Partition";
  }
  return {};
}

int ToCells(float area, float cellSize) {
  // Square units become a count of cells, rounded down: an area of 2 with cells of 0.5 is 8. The
  // cap keeps the cast within int, since a large area over tiny cells would overflow it.
  const double cells = static_cast<double>(area) / (static_cast<double>(cellSize) * cellSize);
  return static_cast<int>(std::min(cells, 1e9));
}

// Walkable triangles keep their area (shifted for Recast); the rest become null area.
std::vector<unsigned char> MarkWalkable(const NavGeometry& geometry) {
  const auto vertices = geometry.Vertices();
  const auto indices = geometry.Indices();
  const auto areas = geometry.Areas();
  // The slope limit as the least upward part of a unit normal: 45 degrees gives about 0.707.
  // Steeper floors, walls and ceilings fall below it.
  const float minUp = std::cos(glm::radians(geometry.Settings.AgentMaxSlope));
  std::vector<unsigned char> marked(areas.size(), RC_NULL_AREA);
  for (std::size_t t = 0; t < areas.size(); ++t) {
    const glm::vec3 a = vertices[indices[3 * t]];
    const glm::vec3 b = vertices[indices[3 * t + 1]];
    const glm::vec3 c = vertices[indices[3 * t + 2]];
    // The winding decides which way a face looks: (0,0,0), (0,0,1), (1,0,0) gives (0,1,0), a
    // floor; the reverse order gives a ceiling, which is never walkable.
    const glm::vec3 normal = glm::cross(b - a, c - a);
    const float length = glm::length(normal);
    // A triangle with no area has no direction, and testing its length first avoids a division by
    // zero. Such triangles and overflowing ones stay null area.
    if (length > 0.0f && std::isfinite(length) && normal.y / length > minUp) marked[t] = ToRecastArea(areas[t]);
  }
  return marked;
}

// The footprint of an oriented box seen from above: the convex hull of its corners.
std::vector<float> Footprint(const NavObstacle& obstacle, float& minY, float& maxY) {
  std::array<glm::vec3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    // The low three bits of i pick the side on each axis: i = 5 is +x, -y, +z. Together the eight
    // values reach every corner.
    const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    corners[i] = obstacle.Centre + obstacle.Rotation * (sign * obstacle.HalfExtents);
  }
  // The heights are taken from the turned corners, so a tilted box gets its real vertical extent
  // and not just its half height.
  minY = corners[0].y;
  maxY = corners[0].y;
  for (const glm::vec3& c : corners) {
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  // The chain below needs the points ordered by x, with ties ordered by z.
  std::sort(corners.begin(), corners.end(),
            [](const glm::vec3& l, const glm::vec3& r) { return l.x < r.x || (l.x == r.x && l.z < r.z); });
  // Twice the signed area of o, a, b in the xz plane: (0,0), (1,0), (1,1) gives 1, the mirrored
  // turn is negative, and points on one line give 0.
  auto turn = [](const glm::vec3& o, const glm::vec3& a, const glm::vec3& b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
  };
  // Andrew's monotone chain over the xz plane.
  std::vector<glm::vec3> hull;
  for (int pass = 0; pass < 2; ++pass) {
    // The first pass walks the sorted points forwards for one side of the hull, the second
    // backwards for the other. `start` stops the second pass from popping points of the first.
    // Popping on a zero turn also drops repeated points: the top and bottom corners of an
    // unrotated box coincide from above, and four points remain.
    const std::size_t start = hull.size();
    for (int k = 0; k < 8; ++k) {
      const glm::vec3& p = corners[pass == 0 ? k : 7 - k];
      while (hull.size() >= start + 2 && turn(hull[hull.size() - 2], hull.back(), p) <= 0.0f) hull.pop_back();
      hull.push_back(p);
    }
    // A pass ends on the point where the other begins, so its last point is dropped to keep it
    // from appearing twice.
    hull.pop_back();
  }
  std::vector<float> flat;
  // A box with no area seen from above, such as one with a half extent of 0 along x and no
  // rotation, leaves two points. The empty answer tells CarveObstacles to skip it.
  if (hull.size() < 3) return flat;
  for (const glm::vec3& p : hull) {
    flat.push_back(p.x);
    // Recast reads three floats per corner, but takes the height range from separate arguments, so
    // this y does not affect the carving.
    flat.push_back(p.y);
    flat.push_back(p.z);
  }
  return flat;
}

// A deep copy, made with Recast's allocator so that its own free releases it; null when out of memory.
std::unique_ptr<rcCompactHeightfield, CompactDeleter> CopyOf(const rcCompactHeightfield& from) {
  std::unique_ptr<rcCompactHeightfield, CompactDeleter> copy(rcAllocCompactHeightfield());
  if (!copy) return nullptr;
  // Copies one array of the heightfield. A null source is no failure and leaves the target null:
  // the distance field is still missing here, as only Partition() makes it, on the copy.
  const auto duplicate = [](const auto* source, std::size_t count, auto*& target) {
    using T = std::remove_const_t<std::remove_pointer_t<decltype(source)>>;
    if (!source) return true;
    target = static_cast<T*>(rcAlloc(sizeof(T) * count, RC_ALLOC_PERM));
    if (!target) return false;
    std::memcpy(target, source, sizeof(T) * count);
    return true;
  };
  rcCompactHeightfield& c = *copy;
  c.width = from.width;
  c.height = from.height;
  c.spanCount = from.spanCount;
  c.walkableHeight = from.walkableHeight;
  c.walkableClimb = from.walkableClimb;
  c.borderSize = from.borderSize;
  c.maxDistance = from.maxDistance;
  c.maxRegions = from.maxRegions;
  rcVcopy(c.bmin, from.bmin);
  rcVcopy(c.bmax, from.bmax);
  c.cs = from.cs;
  c.ch = from.ch;
  const auto cells = static_cast<std::size_t>(from.width) * static_cast<std::size_t>(from.height);
  const auto spans = static_cast<std::size_t>(from.spanCount);
  // If one array cannot be allocated, the deleter releases those already copied. Cells are counted
  // by grid column, the other arrays by span.
  if (!duplicate(from.cells, cells, c.cells) || !duplicate(from.spans, spans, c.spans) ||
      !duplicate(from.dist, spans, c.dist) || !duplicate(from.areas, spans, c.areas))
    return nullptr;
  return copy;
}

// The corners of the box around every triangle of the geometry, which holds at least one.
void BoundsOf(const NavGeometry& geometry, glm::vec3& lo, glm::vec3& hi) {
  const auto vertices = geometry.Vertices();
  const auto indices = geometry.Indices();
  lo = vertices[indices[0]];
  hi = lo;
  // Going through the indices leaves out vertices that no triangle uses, which would otherwise
  // enlarge the grid.
  for (std::uint32_t index : indices) {
    lo = glm::min(lo, vertices[index]);
    hi = glm::max(hi, vertices[index]);
  }
}

// The reason a grid over the box would hold more than NAV_MAX_GRID_CELLS, or an empty string.
std::string GridTooLarge(const NavBuildSettings& s, glm::vec3 lo, glm::vec3 hi) {
  // Mirrors the rounding of rcCalcGridSize, but in double, so that a huge extent is caught before
  // any conversion to int. A span of 10 with cells of 0.3 gives 33.83, reported as 33.
  const double cellsX = (static_cast<double>(hi.x) - lo.x) / s.CellSize + 0.5;
  const double cellsZ = (static_cast<double>(hi.z) - lo.z) / s.CellSize + 0.5;
  if (cellsX * cellsZ <= static_cast<double>(NAV_MAX_GRID_CELLS)) return {};
  return "the geometry spans " + std::to_string(static_cast<long long>(cellsX)) + " x " +
         std::to_string(static_cast<long long>(cellsZ)) + " cells, more than " + std::to_string(NAV_MAX_GRID_CELLS) +
         "; raise Settings.CellSize or split the surface";
}

// The voxel grid and the limits of the build: cells and agent from the settings, over the box.
rcConfig ConfigFor(const NavBuildSettings& s, glm::vec3 lo, glm::vec3 hi) {
  rcConfig cfg{};
  cfg.cs = s.CellSize;
  cfg.ch = s.CellHeight;
  cfg.walkableSlopeAngle = s.AgentMaxSlope;
  // Height and radius round up and climb rounds down, so the voxel agent is never smaller or more
  // agile than the real one. With cells of 0.3, a height of 2 becomes 7 cells, a radius of 0.5
  // becomes 2 and a climb of 0.5 becomes 1.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.AgentHeight / s.CellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.AgentMaxClimb / s.CellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.AgentRadius / s.CellSize));
  // Capped before the cast, since a long edge over tiny cells would not fit an int.
  cfg.maxEdgeLen = static_cast<int>(std::min(s.MaxEdgeLength / s.CellSize, 1e9f));
  cfg.maxSimplificationError = s.MaxSimplificationError;
  cfg.minRegionArea = ToCells(s.MinRegionArea, s.CellSize);
  cfg.mergeRegionArea = ToCells(s.MergeRegionArea, s.CellSize);
  cfg.maxVertsPerPoly = VERTS_PER_POLY;
  // The detail settings are counted in cells and Recast wants world units: a distance of 6 with
  // cells of 0.3 is 1.8. The error is scaled by the cell height instead, as it is measured
  // vertically.
  cfg.detailSampleDist = s.CellSize * s.DetailSampleDistance;
  cfg.detailSampleMaxError = s.CellHeight * s.DetailSampleMaxError;
  cfg.bmin[0] = lo.x;
  cfg.bmin[1] = lo.y;
  cfg.bmin[2] = lo.z;
  cfg.bmax[0] = hi.x;
  cfg.bmax[1] = hi.y;
  cfg.bmax[2] = hi.z;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  return cfg;
}

// Rasterises the geometry's triangles, drops what an agent cannot stand on and compacts the
// rest into `into`; answers the step that failed, or null.
const char* RasteriseGround(const NavGeometry& geometry, const rcConfig& cfg, BuildLog& log,
                            rcCompactHeightfield& into) {
  // The solid heightfield is needed only until it is compacted, and is freed when this function
  // returns.
  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&log, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return "heightfield";

  const auto vertices = geometry.Vertices();
  const auto indices = geometry.Indices();
  const std::vector<unsigned char> areas = MarkWalkable(geometry);
  if (!rcRasterizeTriangles(&log, reinterpret_cast<const float*>(vertices.data()), static_cast<int>(vertices.size()),
                            reinterpret_cast<const int*>(indices.data()), areas.data(), static_cast<int>(areas.size()),
                            *solid, cfg.walkableClimb))
    return "rasterisation";

  // The order matters: this filter makes low steps such as kerbs walkable again, and the next two
  // then take away spans at ledges and spans with too little headroom. Run later, it could bring
  // back spans the ledge filter had removed.
  rcFilterLowHangingWalkableObstacles(&log, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&log, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&log, cfg.walkableHeight, *solid);

  if (!rcBuildCompactHeightfield(&log, cfg.walkableHeight, cfg.walkableClimb, *solid, into))
    return "compact heightfield";
  return nullptr;
}

// Marks every obstacle's footprint unwalkable, from an agent's height below it to its top.
void CarveObstacles(const NavGeometry& geometry, BuildLog& log, rcCompactHeightfield& compact) {
  for (const NavObstacle& obstacle : geometry.Obstacles()) {
    float minY = 0.0f;
    float maxY = 0.0f;
    const std::vector<float> footprint = Footprint(obstacle, minY, maxY);
    // A footprint without area covers no cells, so there is nothing to carve.
    if (footprint.empty()) continue;
    // The range reaches down by the agent height so that floors under a low box are closed too: a
    // box from y 0 to 2 and an agent 1.8 high close floors from -1.8 to 2.
    rcMarkConvexPolyArea(&log, footprint.data(), static_cast<int>(footprint.size() / 3),
                         minY - geometry.Settings.AgentHeight, maxY, RC_NULL_AREA, compact);
  }
}

// Splits the walkable cells into regions by the settings' partition; false when the library fails.
bool Partition(NavPartition partition, const rcConfig& cfg, BuildLog& log, rcCompactHeightfield& compact) {
  // Only the watershed reads a distance field, so only it pays for one. The 0 is the border size:
  // the tile stands alone and needs no margin for neighbours. Layers take no merge area, so
  // MergeRegionArea has no effect there.
  switch (partition) {
    case NavPartition::Watershed:
      return rcBuildDistanceField(&log, compact) &&
             rcBuildRegions(&log, compact, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    case NavPartition::Monotone:
      return rcBuildRegionsMonotone(&log, compact, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    case NavPartition::Layers:
      return rcBuildLayerRegions(&log, compact, 0, cfg.minRegionArea);
  }
  return false;
}

// Every polygon walkable, its area back from the rasteriser's (which reserves 0 for "none").
void MarkPolygonsWalkable(rcPolyMesh& polys) {
  for (int i = 0; i < polys.npolys; ++i) {
    // Detour's query filters pass over a polygon with no flags set, so without this no path could
    // use the tile.
    polys.flags[i] = NAV_POLY_WALKABLE_FLAG;
    // Undoes ToRecastArea: area 3 ran as 4 and becomes 3 again.
    polys.areas[i] = polys.areas[i] > 0 ? static_cast<unsigned char>(polys.areas[i] - 1) : NAV_AREA_WALKABLE;
  }
}

// What Detour needs to make a tile of the polygons and their height detail.
dtNavMeshCreateParams TileParams(const rcPolyMesh& polys, const rcPolyMeshDetail& detail, const NavBuildSettings& s,
                                 const rcConfig& cfg) {
  // The struct only points into `polys` and `detail`, so both must stay alive and unchanged until
  // Detour has made the tile.
  dtNavMeshCreateParams params{};
  params.verts = polys.verts;
  params.vertCount = polys.nverts;
  params.polys = polys.polys;
  params.polyAreas = polys.areas;
  params.polyFlags = polys.flags;
  params.polyCount = polys.npolys;
  params.nvp = polys.nvp;
  params.detailMeshes = detail.meshes;
  params.detailVerts = detail.verts;
  params.detailVertsCount = detail.nverts;
  params.detailTris = detail.tris;
  params.detailTriCount = detail.ntris;
  // Detour takes the agent in world units, so these come from the settings and not from the
  // rounded cell counts in `cfg`.
  params.walkableHeight = s.AgentHeight;
  params.walkableRadius = s.AgentRadius;
  params.walkableClimb = s.AgentMaxClimb;
  rcVcopy(params.bmin, polys.bmin);
  rcVcopy(params.bmax, polys.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  // The tree lets Detour find polygons near a point without testing all of them.
  params.buildBvTree = true;
  return params;
}

}  // namespace

// The ground before any obstacle is cut, with the grid it was made on. Since FromGround works on a
// copy, one ground can serve several obstacle layouts.
struct NavGroundField {
  rcConfig Config{};
  std::unique_ptr<rcCompactHeightfield, CompactDeleter> Field;
};

std::unique_ptr<NavTileBuild> NavTileBuilder::Build(const NavGeometry& geometry) {
  std::unique_ptr<NavTileBuild> stopped;
  const std::shared_ptr<const NavGroundField> ground = Ground(geometry, stopped);
  // Ground fills `stopped` on each path that answers null, so one of the two always holds the
  // result.
  return ground ? FromGround(geometry, *ground) : std::move(stopped);
}

// The half of a build that never reads the obstacles. Null means the build is over, and `stopped`
// then says how.
std::shared_ptr<const NavGroundField> NavTileBuilder::Ground(const NavGeometry& geometry,
                                                             std::unique_ptr<NavTileBuild>& stopped) {
  const NavBuildSettings& s = geometry.Settings;
  std::string reason;
  // Settings are checked before the triangles are looked at, so a bad setting is refused even when
  // there is no ground at all.
  if (const std::string field = CheckSettings(s, reason); !field.empty()) {
    stopped = Refuse(geometry, field, reason);
    return nullptr;
  }
  // This must come before BoundsOf, which reads the first index without asking.
  if (geometry.TriangleCount() == 0) {
    stopped = Outcome(NavBuildOutcome::Empty);
    return nullptr;
  }

  glm::vec3 lo;
  glm::vec3 hi;
  BoundsOf(geometry, lo, hi);
  // Checked before the grid is allocated, so an oversized surface is refused with advice instead
  // of running out of memory.
  if (const std::string tooLarge = GridTooLarge(s, lo, hi); !tooLarge.empty()) {
    stopped = Refuse(geometry, "vertices", tooLarge);
    return nullptr;
  }

  auto ground = std::make_shared<NavGroundField>();
  ground->Config = ConfigFor(s, lo, hi);
  // Ground narrower than half a cell rounds to no columns: 0.1 wide with cells of 0.3 gives 0.83,
  // cut to 0. That counts as empty, not as an error.
  if (ground->Config.width < 1 || ground->Config.height < 1) {
    stopped = Outcome(NavBuildOutcome::Empty);
    return nullptr;
  }
  BuildLog log;
  ground->Field.reset(rcAllocCompactHeightfield());
  // Holds the name of the step that failed, which the report uses as its field; null means
  // success.
  const char* failed =
      ground->Field ? RasteriseGround(geometry, ground->Config, log, *ground->Field) : "compact heightfield";
  if (failed) {
    stopped = LibraryFailed(geometry, failed, log);
    return nullptr;
  }
  return ground;
}

// The other half: cuts the obstacles and makes the tile. `geometry` must carry the settings
// `ground` was made with, because the grid comes from `ground` while the agent height, the
// partition and the agent stored in the tile come from `geometry`.
std::unique_ptr<NavTileBuild> NavTileBuilder::FromGround(const NavGeometry& geometry, const NavGroundField& ground) {
  const NavBuildSettings& s = geometry.Settings;
  const rcConfig& cfg = ground.Config;
  BuildLog log;
  // Carving, erosion and partitioning write into the heightfield, so they work on a copy and leave
  // the shared ground as it was.
  std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact = CopyOf(*ground.Field);
  if (!compact) return LibraryFailed(geometry, "compact heightfield", log);

  // Obstacles are marked before erosion so that erosion grows each hole by the agent radius.
  CarveObstacles(geometry, log, *compact);

  // Erosion must precede the regions, which are built from the cells it leaves walkable.
  if (!rcErodeWalkableArea(&log, cfg.walkableRadius, *compact)) return LibraryFailed(geometry, "erosion", log);

  if (!Partition(s.Partition, cfg, log, *compact)) return LibraryFailed(geometry, "regions", log);

  std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&log, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return LibraryFailed(geometry, "contours", log);
  // Nothing walkable is left, for instance when obstacles cover the whole floor. This is a valid
  // result and is not reported.
  if (contours->nconts == 0) return Outcome(NavBuildOutcome::Empty);

  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&log, *contours, cfg.maxVertsPerPoly, *polys))
    return LibraryFailed(geometry, "polygons", log);
  if (polys->npolys == 0) return Outcome(NavBuildOutcome::Empty);
  // Checked here because the polygon count is only known now; larger cells give a coarser outline
  // and usually fewer polygons.
  if (polys->npolys > NAV_MAX_TILE_POLYS)
    return Refuse(geometry, "vertices",
                  std::to_string(polys->npolys) + " polygons, more than one mesh holds (" +
                      std::to_string(NAV_MAX_TILE_POLYS) + "); raise Settings.CellSize or split the surface");

  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
  if (!detail ||
      !rcBuildPolyMeshDetail(&log, *polys, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
    return LibraryFailed(geometry, "height detail", log);
  // The height detail was the last step to read the heightfield, so both inputs are freed before
  // the tile is allocated.
  compact.reset();
  contours.reset();

  // Areas and flags must be final before Detour copies them into the tile.
  MarkPolygonsWalkable(*polys);
  dtNavMeshCreateParams params = TileParams(*polys, *detail, s, cfg);

  auto build = std::make_unique<NavTileBuild>();
  // Detour refuses a mesh of 65535 vertices or more, as its polygons index vertices with 16 bits;
  // hence the count in the message.
  if (!dtCreateNavMeshData(&params, &build->Data, &build->Size))
    return Refuse(
        geometry, "vertices",
        "the tile could not be made (" + std::to_string(polys->nverts) + " vertices; at most 65534 fit in one mesh)");
  // Set only once the tile exists, so Built means that Data and Size can be used.
  build->Outcome = NavBuildOutcome::Built;
  return build;
}

}  // namespace engine
