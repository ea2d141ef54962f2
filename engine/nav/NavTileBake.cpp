/*
 * Builds one tile and stores it as text beside the cache key of the same geometry.
 */
#include "engine/nav/NavTileBake.h"

#include "engine/base/Base64.h"
#include "engine/nav/internal/NavTileBuilder.h"
#include "engine/nav/internal/NavTileCache.h"

#include <span>

namespace engine {

std::optional<NavBakedTile> NavTileBake::Bake(const NavGeometry& geometry, std::string layout) {
  const std::unique_ptr<NavTileBuild> build = NavTileBuilder::Build(geometry);
  if (build->Outcome == NavBuildOutcome::Refused) return std::nullopt;
  NavBakedTile baked;
  baked.Layout = std::move(layout);
  baked.Key = EncodeBase64(NavTileCache::KeyOf(geometry));
  // An empty build still answers an entry, with Tile left empty, so "nothing walkable" can be told
  // from a refusal.
  if (build->Outcome == NavBuildOutcome::Built)
    baked.Tile = EncodeBase64(std::as_bytes(std::span(build->Data, static_cast<std::size_t>(build->Size))));
  return baked;
}

}  // namespace engine
