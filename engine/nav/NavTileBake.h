#pragma once

#include "engine/assets/Asset.h"
#include "engine/nav/NavGeometry.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

// One tile built ahead of time: everything its build read (the key: settings, triangles, areas
// and carving boxes) and the tile that build made, both as base64 of their bytes.
struct NavBakedTile {
  std::string Layout;  // what the tile was baked for, for whoever reads the file; the engine ignores it
  std::string Key;     // the build's whole input
  std::string Tile;    // Detour's tile data; empty when nothing is walkable

  template <class V>
  void Fields(V& v) {
    v("layout", Layout);
    v("key", Key);
    v("tile", Tile);
  }
};

// Navigation tiles built ahead of time, as content under Resources/NavTiles/: the arenas with
// their obstacle layouts, written by `quorvel bake-nav`. A build whose input equals an entry's
// key, byte for byte, takes the entry's tile instead of running Recast; the tile is the one the
// build would make. Any other input (a layout or arena not baked, walls that carve, a bake made
// from older content or settings) misses and builds as always: a stale bake only costs the time
// it would have saved. The keys and tiles are this machine's bytes (floats, Detour's layout), so
// a bake is content for the build that wrote it; `GeneratedContent` checks it is up to date.
class NavTileBake : public Asset {
 public:
  std::vector<NavBakedTile> Tiles;

  template <class V>
  void Fields(V& v) {
    v("tiles", Tiles);
  }

  // Builds `geometry` with Recast now and answers its entry, or none when the build is refused
  // (reported on stderr).
  static std::optional<NavBakedTile> Bake(const NavGeometry& geometry, std::string layout);
};

}  // namespace engine
