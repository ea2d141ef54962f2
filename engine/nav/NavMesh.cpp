/*
 * Keeps a Detour mesh of a single tile together with its query and crowd, replaces that tile when
 * geometry changes, and answers point, path and agent calls against it. Build makes a tile and
 * swaps it in within the call; UpdateAsync takes one from the tile cache or has a worker make it,
 * and it goes live when ApplyPendingUpdate is called. Both ways end in Impl::Swap, which drops
 * remembered answers and places the agents again. If Detour cannot be set up, mesh, query and
 * crowd all stay null, and the public calls answer as for an empty mesh.
 */
#include "engine/nav/NavMesh.h"

#include "engine/assets/ContentError.h"
#include "engine/base/Base64.h"
#include "engine/base/Report.h"
#include "engine/nav/NavTileBake.h"
#include "engine/nav/internal/NavClosestPoly.h"
#include "engine/nav/internal/NavCrowd.h"
#include "engine/nav/internal/NavTileBuilder.h"
#include "engine/nav/internal/NavTileCache.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {

namespace {

// The single tile sits in one grid cell this large, centred on the origin, so that every
// point within the world limit (and every search box around one) maps to it.
constexpr float TILE_CELL_HALF = 1.0e5f;
// Size of the search's node pool. A search that runs out of nodes may end early with its best path
// so far, which Detour flags as partial.
constexpr int QUERY_NODES = 2048;
// A longer path is cut to its first polygons, so its last polygon is not the end's and the path
// counts as partial.
constexpr int MAX_PATH_POLYS = 512;
constexpr int MAX_PATH_CORNERS = 512;
constexpr std::size_t TYPICAL_PATH_CORNERS = 16;
// A path whose end lies this close (horizontally) to the requested end reaches it.
constexpr float PATH_END_TOLERANCE = 0.1f;
// Pairs of polygons AgentPathStatus keeps the answer for; past that it starts over.
constexpr std::size_t KEPT_REACHES = 256;

// Detour allocates these objects with its own allocator, so they must go back through its free
// functions rather than `delete`.
struct NavMeshDeleter {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryDeleter {
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

// Replaces each bad field by its default and keeps the other: MaxAgents 0 with radius 2 becomes
// 512 with radius 2.
NavCrowdSettings Checked(const NavCrowdSettings& settings) {
  NavCrowdSettings checked = settings;
  const NavCrowdSettings defaults;
  if (settings.MaxAgents < 1 || settings.MaxAgents > (1 << 16)) {
    ReportLine() << "nav: crowd MaxAgents: " << settings.MaxAgents << " is not in 1..65536; using "
                 << defaults.MaxAgents;
    checked.MaxAgents = defaults.MaxAgents;
  }
  // NaN fails both comparisons, so isfinite is what catches it.
  if (!std::isfinite(settings.MaxAgentRadius) || settings.MaxAgentRadius <= 0.0f || settings.MaxAgentRadius > 100.0f) {
    ReportLine() << "nav: crowd MaxAgentRadius: not a finite number in (0, 100]; using " << defaults.MaxAgentRadius;
    checked.MaxAgentRadius = defaults.MaxAgentRadius;
  }
  return checked;
}

}  // namespace

// Query is declared after Mesh, so it is destroyed before the mesh it was initialised with. Crowd
// holds references to Mesh, Query and Filter, and they must outlive it.
struct NavMesh::Impl {
  struct Worker {
    std::thread Thread;
    // Shared with the thread, which stores to it while this entry may be moved about inside
    // Workers.
    std::shared_ptr<std::atomic<bool>> Finished;
  };

  std::unique_ptr<dtNavMesh, NavMeshDeleter> Mesh;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> Query;
  dtQueryFilter Filter;
  std::unique_ptr<NavCrowd> Crowd;
  // Zero means that the mesh is empty; the path and sample calls test this before they touch the
  // query.
  dtTileRef Tile = 0;
  // The newest update not yet applied. Build and UpdateAsync supersede an older one, so a late
  // worker's result is not swapped in over newer geometry.
  std::shared_ptr<NavBuildOperation> Pending;
  std::vector<Worker> Workers;
  // Workers store into it; they are joined before it goes.
  NavTileCache Tiles;
  double CrowdSeconds = 0.0;
  // Whether a path from one polygon (`from`) reaches another (`to`) whole, by AgentPathStatus.
  struct Reach {
    dtPolyRef From = 0;
    dtPolyRef To = 0;
    bool Whole = false;
  };
  // Holds references into the current tile, so Swap must clear it.
  std::vector<Reach> Reaches;

  // The end of a path to `to`, snapped as CalculatePath snaps it.
  std::optional<NavPolyPoint> SnapPathEnd(glm::vec3 to) {
    // The crowd keeps the last snaps: many units ask for the way to the same few goals in a frame,
    // and walk there.
    if (Crowd) return Crowd->Snap(to, PathEndSnapDistance);
    return NavClosestPoly::Find(*Query, Filter, to, PathEndSnapDistance, NAV_ALL_AREAS);
  }

  // Whether a path end at `end` reaches the requested `to`: horizontally within
  // PATH_END_TOLERANCE, and a floor within an agent height under it counts.
  bool ReachesRequestedEnd(glm::vec3 end, glm::vec3 to) const {
    const dtMeshTile* placed = Mesh->getTileByRef(Tile);
    const float heightTolerance = placed && placed->header ? placed->header->walkableHeight : 0.0f;
    const glm::vec3 miss = end - to;
    // Compares squares to spare a root: a miss of 0.05 in both x and z gives 0.005 against 0.01
    // and passes, while 0.1 in both gives 0.02 and fails.
    return miss.x * miss.x + miss.z * miss.z <= PATH_END_TOLERANCE * PATH_END_TOLERANCE &&
           std::abs(miss.y) <= heightTolerance;
  }

  bool Ready() const { return Mesh && Query; }
  bool Swap(NavTileBuild& build);
  void JoinFinishedWorkers();
};

// Puts a finished build in place of the current tile. An outcome other than Built still removes
// the old tile and answers true, so that an empty build empties the mesh; Build therefore turns
// away a Refused outcome before it gets here.
bool NavMesh::Impl::Swap(NavTileBuild& build) {
  if (!Ready()) return false;
  Reaches.clear();
  if (Tile != 0) {
    // The mesh has room for one tile, so the old one must go before the new one is added. Detour
    // frees its bytes itself, as they were added with DT_TILE_FREE_DATA.
    Mesh->removeTile(Tile, nullptr, nullptr);
    Tile = 0;
  }
  bool swapped = true;
  if (build.Outcome == NavBuildOutcome::Built) {
    dtTileRef added = 0;
    if (dtStatusSucceed(Mesh->addTile(build.Data, build.Size, DT_TILE_FREE_DATA, 0, &added))) {
      // From a successful addTile on, the mesh owns the bytes, so the build must give them up or
      // they would be freed twice. After a failure the build still owns them.
      build.Release();
      Tile = added;
    } else {
      ReportLine() << "nav: the rebuilt tile was refused by the mesh; the mesh is now empty";
      swapped = false;
    }
  }
  // Runs even when the new tile was refused: the agents' polygon references belong to the removed
  // tile. Crowd is set whenever Ready() holds, since the constructor makes it last or drops the
  // mesh and query.
  Crowd->PlaceAgainAfterRebuild();
  return swapped;
}

void NavMesh::Impl::JoinFinishedWorkers() {
  for (auto it = Workers.begin(); it != Workers.end();) {
    // The flag is the thread's last act, so the join hardly waits. Threads still building are left
    // for a later call.
    if (it->Finished->load(std::memory_order_acquire)) {
      it->Thread.join();
      it = Workers.erase(it);
    } else {
      ++it;
    }
  }
}

NavMesh::NavMesh(const NavCrowdSettings& crowd) : Self(std::make_unique<Impl>()) {
  Self->Mesh.reset(dtAllocNavMesh());
  Self->Query.reset(dtAllocNavMeshQuery());
  dtNavMeshParams params{};
  params.orig[0] = -TILE_CELL_HALF;
  params.orig[1] = -TILE_CELL_HALF;
  params.orig[2] = -TILE_CELL_HALF;
  params.tileWidth = 2.0f * TILE_CELL_HALF;
  params.tileHeight = 2.0f * TILE_CELL_HALF;
  // One slot, which is why Swap removes before it adds.
  params.maxTiles = 1;
  params.maxPolys = NAV_MAX_TILE_POLYS;
  if (!Self->Mesh || !Self->Query || dtStatusFailed(Self->Mesh->init(&params)) ||
      dtStatusFailed(Self->Query->init(Self->Mesh.get(), QUERY_NODES))) {
    ReportLine() << "nav: the navigation mesh could not be made; it stays empty";
    Self->Query.reset();
    Self->Mesh.reset();
    return;
  }
  Self->Filter.setIncludeFlags(NAV_POLY_WALKABLE_FLAG);
  Self->Filter.setExcludeFlags(0);
  Self->Reaches.reserve(KEPT_REACHES);
  // The crowd keeps references to all three, which stay at fixed addresses because Impl lives on
  // the heap and the objects are not replaced while it exists.
  Self->Crowd = std::make_unique<NavCrowd>(*Self->Mesh, *Self->Query, Self->Filter, Checked(crowd));
}

NavMesh::~NavMesh() {
  if (Self->Pending) Self->Pending->Supersede();
  // Workers hold a raw pointer to Tiles, so all of them are joined here, even those whose build
  // was superseded; destruction can wait for a running build.
  for (Impl::Worker& worker : Self->Workers) worker.Thread.join();
  // The crowd refers to the mesh and the query, so it goes first.
  Self->Crowd.reset();
}

bool NavMesh::HasData() const { return Self->Tile != 0; }

bool NavMesh::Build(const NavGeometry& geometry) {
  // The pending update is dropped before the new geometry is looked at, so it is gone even if this
  // build is refused. A refused build leaves the current tile in place.
  if (Self->Pending) {
    Self->Pending->Supersede();
    Self->Pending.reset();
  }
  if (!Self->Ready()) return false;
  const std::unique_ptr<NavTileBuild> build = Self->Tiles.Build(geometry);
  if (build->Outcome == NavBuildOutcome::Refused) return false;
  return Self->Swap(*build);
}

// Takes the geometry by value, so the worker reads its own copy and the caller may go on changing
// theirs. The mesh itself stays as it is until ApplyPendingUpdate.
std::shared_ptr<NavBuildOperation> NavMesh::UpdateAsync(NavGeometry geometry) {
  Self->JoinFinishedWorkers();
  if (Self->Pending) Self->Pending->Supersede();
  std::shared_ptr<NavBuildOperation> operation(new NavBuildOperation());
  Self->Pending = operation;
  // An arena seen before needs no worker: its tile is ready at once.
  if (std::unique_ptr<NavTileBuild> kept = Self->Tiles.Find(geometry)) {
    operation->Finish(std::move(kept));
    return operation;
  }
  auto finished = std::make_shared<std::atomic<bool>>(false);
  auto input = std::make_shared<const NavGeometry>(std::move(geometry));
  NavTileCache* tiles = &Self->Tiles;
  // Kept outside the thread's lambda, which copies it, so that the fallback below can still run
  // the same build.
  const auto build = [tiles, input] { return tiles->BuildFresh(*input); };
  // Room first: once the thread runs, storing it must not fail.
  Self->Workers.reserve(Self->Workers.size() + 1);
  try {
    std::thread thread([operation, finished, build] {
      // Finish comes before the flag: the release store tells JoinFinishedWorkers that the result
      // has been handed over and the thread is about to end.
      operation->Finish(build());
      finished->store(true, std::memory_order_release);
    });
    Self->Workers.push_back(Impl::Worker{std::move(thread), finished});
  } catch (const std::system_error& error) {
    ReportLine() << "nav: no worker thread (" << error.what() << "); building on the main thread";
    // The build then runs inside this call, and the operation is finished by the time it is
    // returned.
    operation->Finish(build());
  }
  return operation;
}

// Blocks until the build ends but swaps nothing; ApplyPendingUpdate must still follow.
bool NavMesh::WaitForPendingUpdate() {
  if (!Self->Pending) return false;
  return Self->Pending->WaitWhileBuilding() == NavBuildState::Ready;
}

bool NavMesh::ApplyPendingUpdate() {
  Self->JoinFinishedWorkers();
  if (!Self->Pending) return false;
  const NavBuildState state = Self->Pending->State();
  // A running build stays pending for the next call. Any other state uses the operation up,
  // whether or not it can be applied.
  if (state == NavBuildState::Building) return false;
  std::shared_ptr<NavBuildOperation> operation = std::move(Self->Pending);
  Self->Pending.reset();
  if (state != NavBuildState::Ready) return false;
  const std::unique_ptr<NavTileBuild> build = operation->TakeResult();
  const bool swapped = build && Self->Swap(*build);
  // Records the outcome for callers that still hold the operation from UpdateAsync.
  operation->Settle(swapped ? NavBuildState::Applied : NavBuildState::Refused);
  return swapped;
}

std::uint64_t NavMesh::ReusedBuilds() const { return Self->Tiles.Hits(); }
std::uint64_t NavMesh::FreshBuilds() const { return Self->Tiles.Misses(); }
std::uint64_t NavMesh::BakedBuilds() const { return Self->Tiles.BakedHits(); }

// Entries go into the cache one at a time, so when one throws, those before it have already been
// added.
void NavMesh::AddBakedTiles(const NavTileBake& bake) {
  for (std::size_t i = 0; i < bake.Tiles.size(); ++i) {
    const NavBakedTile& entry = bake.Tiles[i];
    const std::string field = "tiles[" + std::to_string(i) + "]";
    std::optional<std::vector<std::byte>> key = DecodeBase64(entry.Key);
    if (!key || key->empty()) throw ContentError(bake.Path, field + ".key", "is not the base64 of a build's input");
    const std::optional<std::vector<std::byte>> tile = DecodeBase64(entry.Tile);
    if (!tile) throw ContentError(bake.Path, field + ".tile", "is not base64");
    // Detour checks the header when the tile is added; a tile of another format or version would
    // only fail there, at a level start, so it is refused with its file instead.
    dtMeshHeader header{};
    // An empty tile is valid: it records a build that gave no walkable polygons, and is stored as
    // Empty.
    if (!tile->empty()) {
      if (tile->size() < sizeof header) throw ContentError(bake.Path, field + ".tile", "is too short for a tile");
      std::memcpy(&header, tile->data(), sizeof header);
      if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION)
        throw ContentError(bake.Path, field + ".tile", "is not tile data of this build's Detour");
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(tile->data());
    Self->Tiles.AddBaked(std::move(*key), tile->empty() ? NavBuildOutcome::Empty : NavBuildOutcome::Built,
                         std::vector<unsigned char>(bytes, bytes + tile->size()));
  }
}

std::optional<glm::vec3> NavMesh::SampleClosest(glm::vec3 point, float maxDistance, std::uint64_t areaMask) const {
  if (Self->Tile == 0 || !IsUsableNavPoint(point) || !std::isfinite(maxDistance) || maxDistance < 0.0f)
    return std::nullopt;
  const auto found = NavClosestPoly::Find(*Self->Query, Self->Filter, point, maxDistance, areaMask);
  if (!found) return std::nullopt;
  return found->Point;
}

NavPath NavMesh::CalculatePath(glm::vec3 from, glm::vec3 to) const {
  NavPath path;
  path.Status = CalculatePath(from, to, path.Corners);
  return path;
}

// Snaps both ends to the mesh, finds the polygons between them and pulls a straight line of
// corners through those. Every Invalid return comes before the first corner is added, so `path` is
// then empty. The first corner is the snapped start, not `from`.
NavPathStatus NavMesh::CalculatePath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& path) const {
  path.clear();
  constexpr NavPathStatus invalid = NavPathStatus::Invalid;
  if (Self->Tile == 0 || !IsUsableNavPoint(from) || !IsUsableNavPoint(to)) return invalid;
  const dtNavMeshQuery& query = *Self->Query;
  const auto start = NavClosestPoly::Find(query, Self->Filter, from, PathStartSnapDistance, NAV_ALL_AREAS);
  // Although this method is const, the snap may be stored in the crowd's cache, so calls are not
  // plain reads that threads could share.
  const auto end = Self->SnapPathEnd(to);
  if (!start || !end) return invalid;

  dtPolyRef polys[MAX_PATH_POLYS];
  int polyCount = 0;
  const dtStatus found = query.findPath(start->Ref, end->Ref, &start->Point.x, &end->Point.x, &Self->Filter, polys,
                                        &polyCount, MAX_PATH_POLYS);
  if (dtStatusFailed(found) || polyCount == 0) return invalid;

  // Unreachable ends come back as a path to the nearest polygon, flagged partial.
  const bool reachesEndPoly = polys[polyCount - 1] == end->Ref;
  // The corners end here: at the snapped end, or at the point of the last reached polygon nearest
  // to it.
  glm::vec3 last = end->Point;
  if (!reachesEndPoly) {
    float closest[3];
    if (dtStatusFailed(query.closestPointOnPoly(polys[polyCount - 1], &end->Point.x, closest, nullptr))) return invalid;
    last = glm::vec3(closest[0], closest[1], closest[2]);
  }

  float corners[MAX_PATH_CORNERS * 3];
  int cornerCount = 0;
  if (dtStatusFailed(query.findStraightPath(&start->Point.x, &last.x, polys, polyCount, corners, nullptr, nullptr,
                                            &cornerCount, MAX_PATH_CORNERS)) ||
      cornerCount == 0)
    return invalid;
  // A caller that asks again and again (a unit's way to its goal, every frame) keeps one list,
  // which grows once to a path's usual length rather than by every corner more.
  path.reserve(std::max<std::size_t>(static_cast<std::size_t>(cornerCount), TYPICAL_PATH_CORNERS));
  for (int i = 0; i < cornerCount; ++i) path.emplace_back(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);

  // An end inside an obstacle or off the edge snaps to the nearest edge: that is not the
  // requested end either.
  const bool complete =
      !dtStatusDetail(found, DT_PARTIAL_RESULT) && reachesEndPoly && Self->ReachesRequestedEnd(path.back(), to);
  return complete ? NavPathStatus::Complete : NavPathStatus::Partial;
}

// Gives a status without corners, starting from the polygon the crowd has the agent on. Whether
// polygons connect is remembered per pair, while the distance to `to` is checked on every call:
// two goals on one polygon share a search but can get different answers.
NavPathStatus NavMesh::AgentPathStatus(NavAgentId id, glm::vec3 to) const {
  constexpr NavPathStatus invalid = NavPathStatus::Invalid;
  if (Self->Tile == 0 || !Self->Crowd || !IsUsableNavPoint(to)) return invalid;
  const dtPolyRef start = Self->Crowd->PolyUnder(id);
  if (start == 0) return invalid;
  const auto end = Self->SnapPathEnd(to);
  if (!end) return invalid;
  auto kept = std::find_if(Self->Reaches.begin(), Self->Reaches.end(),
                           [&](const Impl::Reach& r) { return r.From == start && r.To == end->Ref; });
  if (kept == Self->Reaches.end()) {
    // Position has a value here, because PolyUnder gives a non-zero reference for valid agents
    // alone.
    const glm::vec3 here = *Self->Crowd->Position(id);
    dtPolyRef polys[MAX_PATH_POLYS];
    int polyCount = 0;
    const dtStatus found = Self->Query->findPath(start, end->Ref, &here.x, &end->Point.x, &Self->Filter, polys,
                                                 &polyCount, MAX_PATH_POLYS);
    const bool whole = dtStatusSucceed(found) && !dtStatusDetail(found, DT_PARTIAL_RESULT) && polyCount > 0 &&
                       polys[polyCount - 1] == end->Ref;
    // Starting over keeps the list within the room reserved in the constructor, and costs a
    // repeated search for pairs still in use.
    if (Self->Reaches.size() >= KEPT_REACHES) Self->Reaches.clear();
    Self->Reaches.push_back({start, end->Ref, whole});
    kept = Self->Reaches.end() - 1;
  }
  return kept->Whole && Self->ReachesRequestedEnd(end->Point, to) ? NavPathStatus::Complete : NavPathStatus::Partial;
}

// This and the agent calls below pass straight to the crowd; without one they give an unset id,
// false, zero or no value.
NavAgentId NavMesh::AddAgent(glm::vec3 position, const NavAgentParams& params) {
  return Self->Crowd ? Self->Crowd->Add(position, params) : NavAgentId{};
}

bool NavMesh::RemoveAgent(NavAgentId id) { return Self->Crowd && Self->Crowd->Remove(id); }
bool NavMesh::IsValid(NavAgentId id) const { return Self->Crowd && Self->Crowd->IsValid(id); }
int NavMesh::AgentCount() const { return Self->Crowd ? Self->Crowd->Count() : 0; }

bool NavMesh::SetDestination(NavAgentId id, glm::vec3 destination) {
  return Self->Crowd && Self->Crowd->SetDestination(id, destination);
}

bool NavMesh::SetSpeed(NavAgentId id, float speed) { return Self->Crowd && Self->Crowd->SetSpeed(id, speed); }
bool NavMesh::Warp(NavAgentId id, glm::vec3 position) { return Self->Crowd && Self->Crowd->Warp(id, position); }

bool NavMesh::SetUpdatePosition(NavAgentId id, bool update) {
  return Self->Crowd && Self->Crowd->SetUpdatePosition(id, update);
}

bool NavMesh::Stop(NavAgentId id) { return Self->Crowd && Self->Crowd->Stop(id); }
bool NavMesh::IsOnNavMesh(NavAgentId id) const { return Self->Crowd && Self->Crowd->IsOnNavMesh(id); }
bool NavMesh::HasDestination(NavAgentId id) const { return Self->Crowd && Self->Crowd->HasDestination(id); }

std::optional<glm::vec3> NavMesh::Position(NavAgentId id) const {
  return Self->Crowd ? Self->Crowd->Position(id) : std::nullopt;
}

std::optional<glm::vec3> NavMesh::Velocity(NavAgentId id) const {
  return Self->Crowd ? Self->Crowd->Velocity(id) : std::nullopt;
}

// Fetches both values in one lookup, and gives none for an agent that is not walking on the mesh,
// where Position and Velocity would still answer.
std::optional<NavMesh::Motion> NavMesh::MotionOnMesh(NavAgentId id) const {
  if (!Self->Crowd) return std::nullopt;
  Motion motion;
  if (!Self->Crowd->MotionOnMesh(id, motion.Position, motion.Velocity)) return std::nullopt;
  return motion;
}

std::optional<float> NavMesh::RemainingDistance(NavAgentId id) const {
  return Self->Crowd ? Self->Crowd->RemainingDistance(id) : std::nullopt;
}

bool NavMesh::Update(float dt) {
  if (!std::isfinite(dt) || dt <= 0.0f) return false;
  if (!Self->Crowd) return true;
  const float total = std::min(dt, MaxUpdate);
  // Rounding up keeps each step within MaxSubstep, and equal steps leave no tiny remainder: a
  // total of 2.5 MaxSubstep becomes three steps of about 0.83. Time beyond MaxUpdate is dropped,
  // not carried over.
  const int steps = static_cast<int>(std::ceil(total / MaxSubstep));
  const float step = total / static_cast<float>(steps);
  // Cleared here and summed over the steps, so LastCrowdSeconds covers the whole of the latest
  // Update that ran the crowd.
  Self->CrowdSeconds = 0.0;
  for (int i = 0; i < steps; ++i) Self->CrowdSeconds += Self->Crowd->Update(step);
  return true;
}

double NavMesh::LastCrowdSeconds() const { return Self->CrowdSeconds; }

}  // namespace engine
