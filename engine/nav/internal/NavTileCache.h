#pragma once

// Internal to engine/nav: the tiles already built, by the geometry they were built from.

#include "engine/nav/NavGeometry.h"
#include "engine/nav/internal/NavTileBuilder.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

// Arenas come back: a level's obstacle layout is one of a few, and each new level builds the
// world mesh again from the same ground and one of those layouts. A build is a pure function of
// its geometry, so a tile built once is kept here, by an exact copy of its input, and the next
// build of the same input takes a copy of the kept tile instead of running Recast again. A layout
// not seen before still shares its ground with the others: the rasterised floor (the first half
// of a build, NavTileBuilder::Ground) is kept by the ground's own input and carved anew. Either
// way the result is the same tile, byte for byte.
//
// Tiles built ahead of time (NavTileBake) are looked up the same way, by the whole input, after
// the kept ones: a layout that is not in the bake, or a bake made from other input, misses and
// builds.
//
// Safe to use from any thread. Holds at most CAPACITY tiles and GROUND_CAPACITY floors; the least
// recently used goes. Baked tiles stay.
class NavTileCache {
 public:
  static constexpr std::size_t CAPACITY = 16;
  static constexpr std::size_t GroundCapacity = 2;

  // Everything a build of `geometry` reads, as bytes: equal bytes build equal tiles. The source
  // name does not count.
  static std::vector<std::byte> KeyOf(const NavGeometry& geometry);

  // A copy of the tile built from exactly this geometry (settings, triangles, areas and
  // obstacles; the source name does not count), kept or baked, or null when there is none.
  std::unique_ptr<NavTileBuild> Find(const NavGeometry& geometry);
  // Adds a tile built ahead of time from the input whose KeyOf is `key`: Built with its tile
  // data, or Empty (nothing walkable) with none. A key already baked keeps its first tile.
  void AddBaked(std::vector<std::byte> key, NavBuildOutcome outcome, std::vector<unsigned char> tile);
  // Keeps a copy of a build's tile (Built or Empty; a refused build is not kept, so that it is
  // reported again) under its geometry.
  void Store(const NavGeometry& geometry, const NavTileBuild& build);
  // Find, or else BuildFresh.
  std::unique_ptr<NavTileBuild> Build(const NavGeometry& geometry);
  // Builds with NavTileBuilder, on a kept floor when its ground was built before, and Stores.
  std::unique_ptr<NavTileBuild> BuildFresh(const NavGeometry& geometry);

  // How many builds were answered by a kept tile, by a baked one, and how many ran Recast.
  std::uint64_t Hits() const;
  std::uint64_t BakedHits() const;
  std::uint64_t Misses() const;

 private:
  struct Entry {
    std::uint64_t Hash = 0;
    std::vector<std::byte> Key;
    NavBuildOutcome Outcome = NavBuildOutcome::Empty;
    std::vector<unsigned char> Tile;
    std::uint64_t LastUse = 0;
  };

  struct GroundEntry {
    std::uint64_t Hash = 0;
    std::vector<std::byte> Key;
    std::shared_ptr<const NavGroundField> Ground;
    std::uint64_t LastUse = 0;
  };

  mutable std::mutex Lock;
  std::vector<Entry> Entries;
  std::vector<Entry> Baked;
  std::vector<GroundEntry> Grounds;
  std::uint64_t Clock = 0;
  std::uint64_t HitCount = 0;
  std::uint64_t BakedHitCount = 0;
  std::uint64_t MissCount = 0;
};

}  // namespace engine
