// Kept tiles and kept floors must build exactly what a build from scratch builds.
#include "engine/nav/internal/NavTileBuilder.h"
#include "engine/nav/internal/NavTileCache.h"

#include "NavTestFields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using engine::NavBuildOutcome;
using engine::NavGeometry;
using engine::NavObstacle;
using engine::NavTileBuild;
using engine::NavTileBuilder;
using engine::NavTileCache;

namespace {

// The ground is the same 40 by 70 field each time and the obstacles alone differ, which is the
// case where a kept floor can serve several layouts.
NavGeometry Layout(std::vector<NavObstacle> obstacles) {
  NavGeometry geometry = navtest::Field(70);
  for (const NavObstacle& o : obstacles) geometry.AddObstacle(o);
  return geometry;
}

// Takes two successful builds and compares them bytewise. The outcome and size checks are fatal
// because the comparison needs data of equal length on both sides; they leave this helper, not the
// calling test.
void ExpectSameTile(const NavTileBuild& a, const NavTileBuild& b) {
  ASSERT_EQ(a.Outcome, NavBuildOutcome::Built);
  ASSERT_EQ(b.Outcome, NavBuildOutcome::Built);
  ASSERT_EQ(a.Size, b.Size);
  EXPECT_EQ(std::memcmp(a.Data, b.Data, static_cast<std::size_t>(a.Size)), 0);
}

}  // namespace

TEST(NavTileCache, EveryLayoutOfOneGroundBuildsTheTileABuildFromScratchBuilds) {
  const std::vector<NavGeometry> layouts = {
      Layout({}),
      Layout({NavObstacle::Box({20, 1, 35}, {6, 1, 1.5f})}),
      Layout({NavObstacle::Box({10, 1, 20}, {2, 1, 2}, 0.7f), NavObstacle::Box({30, 1, 50}, {3, 1, 1})}),
  };
  NavTileCache cache;
  // The first round meets three unknown layouts and the second meets them again, hence three
  // misses and then three hits. Comparing in both rounds covers newly built tiles as well as kept
  // ones.
  for (int round = 0; round < 2; ++round)
    for (const NavGeometry& layout : layouts) {
      const std::unique_ptr<NavTileBuild> fresh = NavTileBuilder::Build(layout);
      const std::unique_ptr<NavTileBuild> cached = cache.Build(layout);
      ExpectSameTile(*fresh, *cached);
    }
  EXPECT_EQ(cache.Misses(), layouts.size());
  EXPECT_EQ(cache.Hits(), layouts.size());
}

TEST(NavTileCache, RefusedAndEmptyGeometryComeBackAsTheyWouldFromScratch) {
  NavTileCache cache;
  NavGeometry refused = navtest::Field(70);
  // A negative cell size makes the settings unusable, so the build is refused rather than empty.
  refused.Settings.CellSize = -1.0f;
  EXPECT_EQ(cache.Build(refused)->Outcome, NavBuildOutcome::Refused);
  EXPECT_EQ(cache.Build(refused)->Outcome, NavBuildOutcome::Refused) << "a refusal is not kept: it is reported again";
  EXPECT_EQ(cache.Build(NavGeometry{})->Outcome, NavBuildOutcome::Empty);
  EXPECT_EQ(cache.Build(NavGeometry{})->Outcome, NavBuildOutcome::Empty);
  // The one hit is the second empty geometry. An empty result is kept like a tile, whereas the
  // repeated refusal adds no hit.
  EXPECT_EQ(cache.Hits(), 1u);
}
