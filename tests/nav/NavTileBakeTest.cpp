// A baked tile stands in for a build only when the build's input is exactly the input it was
// baked from, and it is then the tile that build makes.
#include "engine/nav/NavTileBake.h"

#include "engine/assets/ContentError.h"
#include "engine/base/Base64.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/internal/NavTileBuilder.h"
#include "engine/nav/internal/NavTileCache.h"

#include "NavTestFields.h"

#include <gtest/gtest.h>

#include <glm/trigonometric.hpp>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using engine::NavBakedTile;
using engine::NavBuildOutcome;
using engine::NavGeometry;
using engine::NavMesh;
using engine::NavObstacle;
using engine::NavTileBake;

namespace {

// What the arena of the tests is built from: the field with two boxes.
struct ArenaInput {
  // The default input is the baked one; each test case changes a copy of it.
  float Length = 70.0f;
  std::uint8_t Area = engine::NAV_AREA_WALKABLE;
  // Box takes a centre, half extents and a turn in radians. The first box therefore covers x 9 to
  // 15 and z 28.5 to 31.5.
  std::vector<NavObstacle> Boxes = {NavObstacle::Box({12, 1, 30}, {3, 1, 1.5f}),
                                    NavObstacle::Box({28, 1, 45}, {2, 1, 2}, glm::radians(30.0f))};
  engine::NavBuildSettings Settings;
  // The name travels as SourceName. It is a label and not part of what decides whether a baked
  // tile matches.
  std::string Name = "test field";
};

// Obstacles are added in the order of Boxes, and that order counts as part of the input, as the
// case with swapped boxes shows.
NavGeometry Arena(const ArenaInput& input = {}) {
  NavGeometry geometry;
  geometry.Settings = input.Settings;
  geometry.SourceName = input.Name;
  navtest::AddGround(geometry, 0, 0, 40, input.Length, 0, input.Area);
  for (const NavObstacle& box : input.Boxes) geometry.AddObstacle(box);
  return geometry;
}

// Bakes one tile per geometry, in the same order. The check is not fatal because gtest's fatal
// assertions need a function that returns void, so a failed bake is left out and the callers
// assert the number of tiles. The path is what a refused entry later reports as its file.
NavTileBake BakeOf(const std::vector<NavGeometry>& geometries) {
  NavTileBake bake;
  bake.Path = "Resources/NavTiles/Test.json";
  for (const NavGeometry& g : geometries) {
    std::optional<NavBakedTile> baked = NavTileBake::Bake(g, "test arena");
    EXPECT_TRUE(baked);
    if (baked) bake.Tiles.push_back(*baked);
  }
  return bake;
}

}  // namespace

// Puts one baked tile in a cache and looks it up with inputs that differ in a single detail each.
TEST(NavTileBake, OnlyTheSameInputFindsTheBakedTileAndItIsTheTileABuildMakes) {
  const NavTileBake bake = BakeOf({Arena()});
  ASSERT_EQ(bake.Tiles.size(), 1u);
  engine::NavTileCache cache;
  // The lambda is called on the spot. It decodes the tile and copies its bytes into the unsigned
  // char vector the cache is given.
  cache.AddBaked(*engine::DecodeBase64(bake.Tiles[0].Key), NavBuildOutcome::Built, [&] {
    const std::vector<std::byte> tile = *engine::DecodeBase64(bake.Tiles[0].Tile);
    const auto* bytes = reinterpret_cast<const unsigned char*>(tile.data());
    return std::vector<unsigned char>(bytes, bytes + tile.size());
  }());

  const struct {
    const char* Change;
    std::function<void(ArenaInput&)> Apply;
    bool Hits;
  } cases[] = {
      {"none", [](ArenaInput&) {}, true},
      {"the source's name", [](ArenaInput& a) { a.Name = "another name"; }, true},
      {"a box moved a millimetre", [](ArenaInput& a) { a.Boxes[0].Centre.x += 0.001f; }, false},
      {"a box grown", [](ArenaInput& a) { a.Boxes[1].HalfExtents.y = 1.5f; }, false},
      {"a box turned",
       [](ArenaInput& a) {
         // The box is made anew with 31 degrees in place of 30, so its turn is the one thing that
         // differs.
         a.Boxes[1] = NavObstacle::Box({28, 1, 45}, {2, 1, 2}, glm::radians(31.0f));
       },
       false},
      {"a box more",
       [](ArenaInput& a) {
         a.Boxes.push_back(NavObstacle::Box({20, 1, 60}, {1, 1, 1}));
       },
       false},
      {"a box fewer", [](ArenaInput& a) { a.Boxes.pop_back(); }, false},
      {"the boxes in the other order", [](ArenaInput& a) { std::swap(a.Boxes[0], a.Boxes[1]); }, false},
      {"the agent radius", [](ArenaInput& a) { a.Settings.AgentRadius = 0.6f; }, false},
      {"the voxel size", [](ArenaInput& a) { a.Settings.CellSize = 0.3f; }, false},
      {"the partition", [](ArenaInput& a) { a.Settings.Partition = engine::NavPartition::Monotone; }, false},
      {"a longer field", [](ArenaInput& a) { a.Length = 71.0f; }, false},
      {"the ground's area", [](ArenaInput& a) { a.Area = 2; }, false},
  };
  // Each case starts from a fresh default input, so a miss can be put down to its one change and
  // changes do not pile up.
  for (const auto& c : cases) {
    ArenaInput input;
    c.Apply(input);
    const NavGeometry geometry = Arena(input);
    const std::unique_ptr<engine::NavTileBuild> found = cache.Find(geometry);
    EXPECT_EQ(found != nullptr, c.Hits) << "changed: " << c.Change;
    // A miss has no tile to compare, and the lookup result has already been checked.
    if (!found) continue;
    // Builds the same input without the cache, as the independent reference for the baked bytes.
    const std::unique_ptr<engine::NavTileBuild> built = engine::NavTileBuilder::Build(geometry);
    ASSERT_EQ(found->Outcome, NavBuildOutcome::Built) << c.Change;
    // The sizes must agree before the bytes are compared, since memcmp reads this many from both
    // tiles.
    ASSERT_EQ(found->Size, built->Size) << c.Change;
    EXPECT_EQ(std::memcmp(found->Data, built->Data, static_cast<std::size_t>(built->Size)), 0)
        << "the baked tile is the built one, byte for byte";
  }
  // Failed lookups must not raise this count, which belongs to builds made through the cache.
  EXPECT_EQ(cache.Misses(), 0u) << "Find never builds";
}

// Follows the counters of baked and fresh builds through a build, an update and an input that was
// never baked.
TEST(NavTileBake, AMeshTakesBakedTilesWithoutBuildingAndBuildsWhatIsNotBaked) {
  NavGeometry unwalkable;
  // The last argument turns the ground face down, so the input is valid but has nothing to walk
  // on.
  navtest::AddGround(unwalkable, 0, 0, 40, 70, 0, engine::NAV_AREA_WALKABLE, true);
  const NavTileBake bake = BakeOf({Arena(), unwalkable});
  ASSERT_EQ(bake.Tiles.size(), 2u);
  EXPECT_TRUE(bake.Tiles[1].Tile.empty()) << "nothing walkable bakes as no tile";

  NavMesh mesh;
  mesh.AddBakedTiles(bake);
  ASSERT_TRUE(mesh.Build(Arena()));
  EXPECT_TRUE(mesh.HasData());
  // The probe is the middle of the first box, at least 1.5 from its sides, so a reach of 0.3 finds
  // nothing when the hole is there.
  EXPECT_FALSE(mesh.SampleClosest({12, 0, 30}, 0.3f)) << "the baked tile has the box's hole";
  EXPECT_TRUE(mesh.SampleClosest({20, 0, 10}, 0.3f));

  // An update of baked input is ready at once, with no worker to wait for.
  const std::shared_ptr<engine::NavBuildOperation> update = mesh.UpdateAsync(unwalkable);
  EXPECT_EQ(update->State(), engine::NavBuildState::Ready);
  ASSERT_TRUE(mesh.ApplyPendingUpdate());
  EXPECT_FALSE(mesh.HasData());
  // One from Build and one from the update. The empty result counts as well: a baked answer of
  // nothing walkable also spares a build.
  EXPECT_EQ(mesh.BakedBuilds(), 2u);
  EXPECT_EQ(mesh.FreshBuilds(), 0u);

  ArenaInput moreBoxes;
  moreBoxes.Boxes.push_back(NavObstacle::Box({20, 1, 60}, {1, 1, 1}));
  // One more box makes the input differ from both baked ones, so the mesh has to build it and the
  // baked count stays at 2.
  ASSERT_TRUE(mesh.Build(Arena(moreBoxes)));
  EXPECT_FALSE(mesh.SampleClosest({20, 0, 60}, 0.3f)) << "input not baked is built, with its own box";
  EXPECT_EQ(mesh.FreshBuilds(), 1u);
  EXPECT_EQ(mesh.BakedBuilds(), 2u);
}

// A damaged entry must raise an error that leads to the right file and field, not enter the mesh's
// store.
TEST(NavTileBake, ABrokenEntryIsRefusedWithItsFileAndField) {
  const NavTileBake good = BakeOf({Arena()});
  ASSERT_EQ(good.Tiles.size(), 1u);
  std::vector<std::byte> otherMagic = *engine::DecodeBase64(good.Tiles[0].Tile);
  // Flips one bit of the first byte. The text is still valid base64 of the right length, so the
  // refusal has to come from looking at the content.
  otherMagic[0] ^= std::byte{1};
  const struct {
    std::string Key, Tile, Field;
  } cases[] = {
      {"not base64!", good.Tiles[0].Tile, "tiles[0].key"},
      {"", good.Tiles[0].Tile, "tiles[0].key"},
      {good.Tiles[0].Key, "not base64!", "tiles[0].tile"},
      {good.Tiles[0].Key, "AAAA", "tiles[0].tile"},
      {good.Tiles[0].Key, engine::EncodeBase64(otherMagic), "tiles[0].tile"},
  };
  for (const auto& c : cases) {
    // Each case spoils a copy of the good bake, so the reported field can be traced to the one
    // value replaced.
    NavTileBake bake = good;
    bake.Tiles[0].Key = c.Key;
    bake.Tiles[0].Tile = c.Tile;
    NavMesh mesh;
    try {
      mesh.AddBakedTiles(bake);
      // Reached only when nothing was thrown, which is the failure this test looks for.
      ADD_FAILURE() << c.Field << " was taken";
    } catch (const engine::ContentError& e) {
      EXPECT_EQ(e.File, "Resources/NavTiles/Test.json");
      EXPECT_EQ(e.Field, c.Field);
    }
  }
}
