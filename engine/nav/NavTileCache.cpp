/*
 * Answers a tile build from memory when the same geometry was built before, comparing the exact
 * bytes of the input. Build tries Find, which copies a kept or baked result; failing that,
 * BuildFresh reuses or makes the ground half, adds the obstacles to it and hands the result to
 * Store. The lists of results, bakes and grounds share one Lock, and the use counter that decides
 * what is dropped is shared too. Hashing, keys and the builds themselves run outside the lock.
 */
#include "engine/nav/internal/NavTileCache.h"

#include <DetourAlloc.h>

#include <algorithm>
#include <cstring>
#include <span>

namespace engine {

namespace {

template <class T>
void AppendBytes(std::vector<std::byte>& out, std::span<const T> values) {
  const auto bytes = std::as_bytes(values);
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// Counts go first so that lists of different lengths can never run together into the same bytes.
// Without the obstacles: everything the ground's half of a build reads.
std::vector<std::byte> KeyWith(const NavGeometry& geometry, bool withObstacles) {
  std::vector<std::byte> key;
  const std::uint64_t counts[] = {geometry.Vertices().size(), geometry.Indices().size(), geometry.Areas().size(),
                                  withObstacles ? geometry.Obstacles().size() : 0};
  AppendBytes(key, std::span<const std::uint64_t>(counts));
  AppendBytes(key, std::span<const NavBuildSettings>(&geometry.Settings, 1));
  AppendBytes(key, geometry.Vertices());
  AppendBytes(key, geometry.Indices());
  AppendBytes(key, geometry.Areas());
  if (withObstacles) AppendBytes(key, geometry.Obstacles());
  return key;
}

// FNV-1a: a quick first comparison before the bytes themselves.
std::uint64_t HashOf(std::span<const std::byte> bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (std::byte b : bytes) hash = (hash ^ static_cast<std::uint64_t>(b)) * 1099511628211ull;
  return hash;
}

// Null when dtAlloc fails, which Build takes for a miss and builds afresh. Outcomes other than
// Built carry no data. The memory comes from dtAlloc, so it has to be released with dtFree.
std::unique_ptr<NavTileBuild> Copy(NavBuildOutcome outcome, const std::vector<unsigned char>& tile) {
  auto build = std::make_unique<NavTileBuild>();
  build->Outcome = outcome;
  if (outcome == NavBuildOutcome::Built) {
    build->Data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    if (!build->Data) return nullptr;
    std::memcpy(build->Data, tile.data(), tile.size());
    build->Size = static_cast<int>(tile.size());
  }
  return build;
}

// The entry of `list` kept under `key` (whose hash is `hash`), or null.
template <class List>
auto EntryFor(List& list, std::uint64_t hash, const std::vector<std::byte>& key) -> decltype(&list.front()) {
  // The pointer leads into the list itself, so callers use it only under Lock and before the list
  // changes.
  for (auto& entry : list)
    if (entry.Hash == hash && entry.Key == key) return &entry;
  return nullptr;
}

// Makes room in a full `list` by dropping its least recently used entry.
template <class List>
void DropLeastRecentWhenFull(List& list, std::size_t capacity) {
  // Called just before a push_back, so the list never outgrows its capacity: with room for 3 and
  // last uses 5, 9 and 7, the entry with 5 goes and the new one makes 3 again.
  if (list.size() < capacity) return;
  list.erase(
      std::min_element(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.LastUse < b.LastUse; }));
}

}  // namespace

// Keys take these structs as raw bytes. Padding has no defined value, so it could make equal
// inputs compare unequal and miss.
static_assert(sizeof(NavBuildSettings) == 12 * sizeof(float) + sizeof(NavPartition), "settings have no padding bytes");
static_assert(sizeof(NavObstacle) == 10 * sizeof(float), "obstacles have no padding bytes");

std::vector<std::byte> NavTileCache::KeyOf(const NavGeometry& geometry) { return KeyWith(geometry, true); }

std::unique_ptr<NavTileBuild> NavTileCache::Find(const NavGeometry& geometry) {
  const std::vector<std::byte> key = KeyOf(geometry);
  const std::uint64_t hash = HashOf(key);
  std::lock_guard guard(Lock);
  if (Entry* kept = EntryFor(Entries, hash, key)) {
    kept->LastUse = ++Clock;
    ++HitCount;
    return Copy(kept->Outcome, kept->Tile);
  }
  // Bakes are never dropped, so no last use is noted for them.
  if (const Entry* baked = EntryFor(Baked, hash, key)) {
    ++BakedHitCount;
    return Copy(baked->Outcome, baked->Tile);
  }
  return nullptr;
}

void NavTileCache::AddBaked(std::vector<std::byte> key, NavBuildOutcome outcome, std::vector<unsigned char> tile) {
  Entry entry;
  // Hashed before the move on the next line empties the key.
  entry.Hash = HashOf(key);
  entry.Key = std::move(key);
  entry.Outcome = outcome;
  entry.Tile = std::move(tile);
  std::lock_guard guard(Lock);
  // The first bake under a key stays; later ones are ignored.
  if (!EntryFor(Baked, entry.Hash, entry.Key)) Baked.push_back(std::move(entry));
}

void NavTileCache::Store(const NavGeometry& geometry, const NavTileBuild& build) {
  if (build.Outcome == NavBuildOutcome::Refused || (build.Outcome == NavBuildOutcome::Built && !build.Data)) return;
  Entry entry;
  entry.Key = KeyOf(geometry);
  entry.Hash = HashOf(entry.Key);
  entry.Outcome = build.Outcome;
  if (build.Outcome == NavBuildOutcome::Built) entry.Tile.assign(build.Data, build.Data + build.Size);
  std::lock_guard guard(Lock);
  // Counted here and not in Find, so a refused build is no miss.
  ++MissCount;
  entry.LastUse = ++Clock;
  // Two threads can build the same geometry at once, since no lock is held meanwhile; the later
  // result replaces the earlier, keeping one entry per key.
  if (Entry* kept = EntryFor(Entries, entry.Hash, entry.Key)) {
    *kept = std::move(entry);
    return;
  }
  DropLeastRecentWhenFull(Entries, CAPACITY);
  Entries.push_back(std::move(entry));
}

std::unique_ptr<NavTileBuild> NavTileCache::Build(const NavGeometry& geometry) {
  if (std::unique_ptr<NavTileBuild> kept = Find(geometry)) return kept;
  return BuildFresh(geometry);
}

std::unique_ptr<NavTileBuild> NavTileCache::BuildFresh(const NavGeometry& geometry) {
  // Without obstacles in the key, a changed obstacle layout still finds its ground and only the
  // second half is built again.
  std::vector<std::byte> key = KeyWith(geometry, false);
  const std::uint64_t hash = HashOf(key);
  std::shared_ptr<const NavGroundField> ground;
  {
    std::lock_guard guard(Lock);
    if (GroundEntry* kept = EntryFor(Grounds, hash, key)) {
      kept->LastUse = ++Clock;
      // Sharing ownership keeps the ground alive after the lock is released, even if another
      // thread drops its entry.
      ground = kept->Ground;
    }
  }
  if (!ground) {
    std::unique_ptr<NavTileBuild> stopped;
    ground = NavTileBuilder::Ground(geometry, stopped);
    if (!ground) {
      // A build that ends in the ground half is stored under the full key, obstacles included.
      Store(geometry, *stopped);
      return stopped;
    }
    std::lock_guard guard(Lock);
    DropLeastRecentWhenFull(Grounds, GroundCapacity);
    Grounds.push_back(GroundEntry{hash, std::move(key), ground, ++Clock});
  }
  std::unique_ptr<NavTileBuild> build = NavTileBuilder::FromGround(geometry, *ground);
  Store(geometry, *build);
  return build;
}

std::uint64_t NavTileCache::Hits() const {
  std::lock_guard guard(Lock);
  return HitCount;
}

std::uint64_t NavTileCache::BakedHits() const {
  std::lock_guard guard(Lock);
  return BakedHitCount;
}

std::uint64_t NavTileCache::Misses() const {
  std::lock_guard guard(Lock);
  return MissCount;
}

}  // namespace engine
