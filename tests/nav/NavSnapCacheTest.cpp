// The snaps kept for the last points asked must answer each point with its own snap, never a
// neighbour's, and forget everything when the mesh changes.
#include "engine/nav/internal/NavSnapCache.h"

#include <gtest/gtest.h>

using engine::NavPolyPoint;
using engine::NavSnapCache;

namespace {

glm::vec3 PointNumber(int n) { return {static_cast<float>(n), 0.5f, -static_cast<float>(n)}; }
NavPolyPoint SnapNumber(int n) { return {static_cast<unsigned int>(100 + n), PointNumber(n) + glm::vec3(0, -0.5f, 0)}; }

}  // namespace

TEST(NavSnapCache, InterleavedPointsEachKeepTheirOwnAnswerUntilPushedOutOrCleared) {
  NavSnapCache cache;
  constexpr int asked = static_cast<int>(NavSnapCache::Room) + 3;
  for (int n = 0; n < asked; ++n) {
    ASSERT_EQ(cache.Find(PointNumber(n), 10.0f), nullptr);
    const auto snapped = n % 5 == 4 ? std::optional<NavPolyPoint>() : SnapNumber(n);  // some points miss the mesh
    cache.Keep(PointNumber(n), 10.0f, snapped);
  }
  for (int n = 0; n < asked; ++n) {
    const auto* known = cache.Find(PointNumber(n), 10.0f);
    if (n < asked - static_cast<int>(NavSnapCache::Room)) {
      EXPECT_EQ(known, nullptr) << "the oldest go first: " << n;
      continue;
    }
    ASSERT_NE(known, nullptr) << n;
    ASSERT_EQ(known->has_value(), n % 5 != 4) << "a point off the mesh is known to be off it: " << n;
    if (known->has_value()) {
      EXPECT_EQ((*known)->Ref, SnapNumber(n).Ref);
      EXPECT_EQ((*known)->Point, SnapNumber(n).Point);
    }
  }
  // Questions are told apart by the point's bits (-0 is not +0) and by the radius.
  cache.Keep(glm::vec3(0.0f), 10.0f, SnapNumber(1));
  EXPECT_EQ(cache.Find(glm::vec3(-0.0f, 0.0f, 0.0f), 10.0f), nullptr);
  EXPECT_EQ(cache.Find(glm::vec3(0.0f), 2.0f), nullptr);
  ASSERT_NE(cache.Find(glm::vec3(0.0f), 10.0f), nullptr);

  cache.Clear();
  for (int n = 0; n < asked; ++n) EXPECT_EQ(cache.Find(PointNumber(n), 10.0f), nullptr) << n;
  EXPECT_EQ(cache.Find(glm::vec3(0.0f), 10.0f), nullptr);
}
