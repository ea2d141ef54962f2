/*
 * Checks nearest-point queries against meshes built from flat rectangles of ground. The fixture
 * builds one 20 by 20 field before each of its tests, which then ask SampleClosest about points
 * above, below, beside or absurdly far from it. The last test builds its own mesh of two areas and
 * narrows the search by area mask. An answer of no point arrives as an empty optional, whether the
 * cause is distance, a filtered area or unusable input.
 */
#include "engine/nav/NavMesh.h"

#include "NavTestFields.h"

#include <gtest/gtest.h>

#include <limits>

using engine::NavGeometry;
using engine::NavMesh;

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();
// The mesh floats up to a cell height or so above the real floor.
constexpr float FLOOR_TOLERANCE = 0.3f;

class NavSample : public testing::Test {
 protected:
  // The assertions here are fatal, so when the build fails gtest does not run the test body
  // against a mesh without data.
  void SetUp() override {
    NavGeometry geometry;
    navtest::AddGround(geometry, 0, 0, 20, 20);
    ASSERT_TRUE(Mesh.Build(geometry));
    ASSERT_TRUE(Mesh.HasData());
  }
  NavMesh Mesh;
};

}  // namespace

TEST_F(NavSample, PointAboveTheGroundSnapsOntoIt) {
  const auto point = Mesh.SampleClosest(glm::vec3(10, 10, 10), 50.0f);
  ASSERT_TRUE(point.has_value());
  EXPECT_NEAR(point->x, 10.0f, 1e-3f);
  EXPECT_NEAR(point->z, 10.0f, 1e-3f);
  EXPECT_NEAR(point->y, 0.0f, FLOOR_TOLERANCE);
}

TEST_F(NavSample, OnlyPointsWithinTheSphereAreFound) {
  struct Case {
    glm::vec3 Point;
    float MaxDistance;
    bool Found;
  };
  // The walkable edge lies an agent radius (0.5) inside the ground's border at x = 0.
  const Case cases[] = {
      {{10, 10, 10}, 9.0f, false},
      {{10, 10, 10}, 10.5f, true},
      // Inside the search box (4.5 across, 3.8 down) but 5.9 away: outside the sphere.
      {{-4, 4, 10}, 5.0f, false},
      {{-4, 4, 10}, 6.5f, true},
      {{10, -3, 10}, 2.0f, false},
      {{10, -3, 10}, 3.5f, true},
      {{10, 0, 10}, 0.0f, false},
  };
  // The radii bracket the true distance. From 10 above, the surface is between 9.7 and 10 away, so
  // 9 misses and 10.5 reaches it; from 3 below it is at most 3.3 away, so 2 misses and 3.5 reaches
  // it.
  for (const Case& test : cases) {
    EXPECT_EQ(Mesh.SampleClosest(test.Point, test.MaxDistance).has_value(), test.Found)
        << test.Point.x << "," << test.Point.y << "," << test.Point.z << " within " << test.MaxDistance;
  }
}

TEST_F(NavSample, PointOffTheEdgeSnapsToTheNearestEdge) {
  const auto point = Mesh.SampleClosest(glm::vec3(-3, 0, 10), 5.0f);
  ASSERT_TRUE(point.has_value());
  EXPECT_NEAR(point->x, 0.5f, 0.3f);
  EXPECT_NEAR(point->z, 10.0f, 0.01f);
}

TEST_F(NavSample, NonFiniteInputAnswersNone) {
  EXPECT_FALSE(Mesh.SampleClosest(glm::vec3(NaN, 0, 10), 50.0f).has_value());
  EXPECT_FALSE(Mesh.SampleClosest(glm::vec3(10, Inf, 10), 50.0f).has_value());
  EXPECT_FALSE(Mesh.SampleClosest(glm::vec3(10, 0, -Inf), 50.0f).has_value());
  EXPECT_FALSE(Mesh.SampleClosest(glm::vec3(10, 0, 10), NaN).has_value());
  EXPECT_FALSE(Mesh.SampleClosest(glm::vec3(10, 0, 10), -1.0f).has_value());
  EXPECT_FALSE(Mesh.SampleClosest(glm::vec3(10, 0, 10), Inf).has_value());
  // Finite, yet refused a result: the point is far beyond the reach of 50, and squaring 1e30
  // overflows a float.
  EXPECT_FALSE(Mesh.SampleClosest(glm::vec3(1e30f, 0, 10), 50.0f).has_value());
  // A huge but finite reach is fine.
  EXPECT_TRUE(Mesh.SampleClosest(glm::vec3(10, 0, 10), 1e30f).has_value());
}

TEST(NavSampleAreas, AreaMaskChoosesTheGround) {
  constexpr std::uint8_t ROAD = 5;
  NavGeometry geometry;
  navtest::AddGround(geometry, 0, 0, 10, 20);
  navtest::AddGround(geometry, 10, 0, 20, 20, 0.0f, ROAD);
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(geometry));

  const glm::vec3 onRoad(15, 1, 10);
  const auto anywhere = mesh.SampleClosest(onRoad, 10.0f);
  // The shifted one is 64 bits wide because area bits run up to 63; a plain int could not hold the
  // last case below.
  const auto roadOnly = mesh.SampleClosest(onRoad, 10.0f, std::uint64_t{1} << ROAD);
  const auto grassOnly = mesh.SampleClosest(onRoad, 10.0f, std::uint64_t{1} << engine::NAV_AREA_WALKABLE);
  ASSERT_TRUE(anywhere && roadOnly && grassOnly);
  EXPECT_NEAR(anywhere->x, 15.0f, 1e-3f);
  EXPECT_NEAR(roadOnly->x, 15.0f, 1e-3f);
  // The grass ends at x = 10, so its nearest point is about 5 across and 1 down from the query,
  // well within the reach of 10.
  EXPECT_LE(grassOnly->x, 10.01f);
  // A mask with no bits admits no ground, and bit 63 names an area that neither rectangle has.
  // Both must answer none although the road lies right below.
  EXPECT_FALSE(mesh.SampleClosest(onRoad, 10.0f, 0).has_value());
  EXPECT_FALSE(mesh.SampleClosest(onRoad, 10.0f, std::uint64_t{1} << 63).has_value());
}
