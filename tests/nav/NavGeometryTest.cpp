/*
 * Checks that bad input is refused and that good input gives a mesh with the right walkable parts.
 * The first tests feed triangles and obstacles to a NavGeometry and read back its counts, areas
 * and indices. The build tests hand a geometry to NavMesh::Build and judge the result by HasData,
 * SampleClosest and CalculatePath. A refusal shows as a false return plus a report on stderr. A
 * true return from Build does not by itself mean there is ground to walk on; HasData tells that.
 */
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"

#include "NavTestFields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using engine::NavGeometry;
using engine::NavMesh;
using engine::NavObstacle;

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

struct TriangleCase {
  const char* Name;
  std::vector<glm::vec3> Vertices;
  std::vector<std::uint32_t> Indices;
  std::uint8_t Area;
  const char* Field;
};

}  // namespace

// A refused batch must leave the geometry as it was, not half added. In the index case three
// vertices allow 0 to 2, so the 3 in the last slot is reported as indices[2].
TEST(NavGeometry, RefusesBadTrianglesWholeAndNamesTheField) {
  const glm::vec3 a(0, 0, 0), b(0, 0, 1), c(1, 0, 0);
  const std::vector<TriangleCase> cases = {
      {"nan vertex", {a, glm::vec3(NaN, 0, 0), c}, {0, 1, 2}, 0, "vertices[1]"},
      {"infinite vertex", {a, b, glm::vec3(0, Inf, 0)}, {0, 1, 2}, 0, "vertices[2]"},
      {"vertex beyond the world", {a, b, glm::vec3(2.0e4f, 0, 0)}, {0, 1, 2}, 0, "vertices[2]"},
      {"index out of range", {a, b, c}, {0, 1, 3}, 0, "indices[2]"},
      {"partial triangle", {a, b, c}, {0, 1}, 0, "indices"},
      {"area too large", {a, b, c}, {0, 1, 2}, 64, "area"},
  };
  for (const TriangleCase& test : cases) {
    NavGeometry geometry;
    geometry.SourceName = "arena floor";
    // One accepted square, 4 vertices and 2 triangles, goes in first. If a refused batch left its
    // three vertices behind, the count would read 7 instead of 4.
    navtest::AddGround(geometry, 0, 0, 1, 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(geometry.AddTriangles(test.Vertices, test.Indices, test.Area)) << test.Name;
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(geometry.TriangleCount(), 2u) << test.Name;
    EXPECT_EQ(geometry.Vertices().size(), 4u) << test.Name;
    EXPECT_NE(report.find("arena floor"), std::string::npos) << test.Name << ": " << report;
    EXPECT_NE(report.find(test.Field), std::string::npos) << test.Name << ": " << report;
  }
}

// Two areas for one triangle fail on the count; the single area 70 has the right count and fails
// on its value.
TEST(NavGeometry, PerTriangleAreasMustMatchTheTriangles) {
  NavGeometry geometry;
  const std::vector<glm::vec3> vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  const std::vector<std::uint32_t> indices = {0, 1, 2};
  const std::vector<std::uint8_t> twoAreas = {0, 1};
  const std::vector<std::uint8_t> badArea = {70};
  const std::vector<std::uint8_t> goodArea = {7};
  testing::internal::CaptureStderr();
  EXPECT_FALSE(geometry.AddTriangles(vertices, indices, std::span<const std::uint8_t>(twoAreas)));
  EXPECT_FALSE(geometry.AddTriangles(vertices, indices, std::span<const std::uint8_t>(badArea)));
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(geometry.AddTriangles(vertices, indices, std::span<const std::uint8_t>(goodArea)));
  // A size of 1 also shows that the two refused calls left no areas behind.
  ASSERT_EQ(geometry.Areas().size(), 1u);
  EXPECT_EQ(geometry.Areas()[0], 7);
}

// Indices count from 0 within their own batch. The second square's six start at slot 6 and must be
// shifted past the first square's 4 vertices, otherwise slot 6 would name a corner of the first
// square.
TEST(NavGeometry, IndicesOfLaterBatchesPointAtTheirOwnVertices) {
  NavGeometry geometry;
  navtest::AddGround(geometry, 0, 0, 1, 1);
  navtest::AddGround(geometry, 5, 5, 6, 6);
  ASSERT_EQ(geometry.Indices().size(), 12u);
  EXPECT_EQ(geometry.Vertices()[geometry.Indices()[6]], glm::vec3(5, 0, 5));
}

TEST(NavGeometry, RefusesBadObstacles) {
  NavGeometry geometry;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(geometry.AddObstacle(NavObstacle{glm::vec3(NaN, 0, 0)}));
  EXPECT_FALSE(geometry.AddObstacle(NavObstacle{glm::vec3(0), glm::vec3(1, -1, 1)}));
  EXPECT_FALSE(geometry.AddObstacle(NavObstacle{glm::vec3(0), glm::vec3(1, Inf, 1)}));
  // glm::quat takes w first, so this one is finite but has length 2; a rotation must have unit
  // length.
  EXPECT_FALSE(geometry.AddObstacle(NavObstacle{glm::vec3(0), glm::vec3(1), glm::quat(2, 0, 0, 0)}));
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("obstacle rotation"), std::string::npos) << report;
  EXPECT_TRUE(geometry.Obstacles().empty());
  EXPECT_TRUE(geometry.AddObstacle(NavObstacle::Box(glm::vec3(1, 0, 1), glm::vec3(1), 0.3f)));
}

TEST(NavMeshBuild, OnlyFloorsFacingUpAreWalkable) {
  struct Case {
    const char* Name;
    bool FacingDown;
    float Rise;  // height gained over the 20 units of the floor's z extent
    bool Walkable;
  };
  const Case cases[] = {
      {"counter-clockwise from above", false, 0.0f, true},
      {"clockwise from above", true, 0.0f, false},
      {"gentle ramp", false, 10.0f, true},  // about 27 degrees
      {"steep ramp", false, 40.0f, false},  // about 63 degrees
  };
  for (const Case& test : cases) {
    NavGeometry geometry;
    const std::vector<glm::vec3> vertices = {{0, 0, 0}, {0, test.Rise, 20}, {20, test.Rise, 20}, {20, 0, 0}};
    // Corners 0, 1, 2 give edges (0, r, 20) and (20, r, 20), whose cross product points up: (0,
    // 400, 0) for a flat floor. The down list swaps the last two corners of each triangle, which
    // turns the normal over.
    const std::vector<std::uint32_t> up = {0, 1, 2, 0, 2, 3};
    const std::vector<std::uint32_t> down = {0, 2, 1, 0, 3, 2};
    ASSERT_TRUE(geometry.AddTriangles(vertices, test.FacingDown ? down : up));
    NavMesh mesh;
    // A floor that cannot be walked on is not an error: Build succeeds and leaves the mesh without
    // data.
    EXPECT_TRUE(mesh.Build(geometry)) << test.Name;
    EXPECT_EQ(mesh.HasData(), test.Walkable) << test.Name;
  }
}

TEST(NavMeshBuild, EmptyOrUnwalkableGeometryGivesAnEmptyMesh) {
  NavGeometry nothing;
  NavGeometry sliver;  // narrower than an agent
  navtest::AddGround(sliver, 0, 0, 0.6f, 30);
  NavGeometry degenerate;
  const std::vector<glm::vec3> line = {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}};
  degenerate.AddTriangles(line, std::vector<std::uint32_t>{0, 1, 2});
  NavGeometry onlyObstacle = navtest::Field(10);
  // The second vector is half extents, so the box reaches from x -10 to 50 and z -25 to 35 and
  // buries the whole field.
  onlyObstacle.AddObstacle(NavObstacle::Box(glm::vec3(20, 0, 5), glm::vec3(30, 2, 30)));

  for (const NavGeometry* geometry : {&nothing, &sliver, &degenerate, &onlyObstacle}) {
    NavMesh mesh;
    EXPECT_TRUE(mesh.Build(*geometry));
    EXPECT_FALSE(mesh.HasData());
    // x 0.3 is the middle of the sliver, so the query stands right over its ground and still finds
    // nothing, even with a reach of 50.
    EXPECT_FALSE(mesh.SampleClosest(glm::vec3(0.3f, 0, 5), 50.0f).has_value());
    EXPECT_EQ(mesh.CalculatePath(glm::vec3(0, 0, 0), glm::vec3(5, 0, 5)).Status, engine::NavPathStatus::Invalid);
  }
}

TEST(NavMeshBuild, BadSettingsAreRefusedAndTheOldMeshStays) {
  struct Case {
    const char* Field;
    void (*Spoil)(engine::NavBuildSettings&);
  };
  const Case cases[] = {
      {"Settings.CellSize", [](engine::NavBuildSettings& s) { s.CellSize = 0.0f; }},
      {"Settings.CellHeight", [](engine::NavBuildSettings& s) { s.CellHeight = NaN; }},
      {"Settings.AgentRadius", [](engine::NavBuildSettings& s) { s.AgentRadius = -1.0f; }},
      {"Settings.AgentHeight", [](engine::NavBuildSettings& s) { s.AgentHeight = 0.3f; }},
      {"Settings.AgentMaxSlope", [](engine::NavBuildSettings& s) { s.AgentMaxSlope = 90.0f; }},
      {"Settings.DetailSampleDistance", [](engine::NavBuildSettings& s) { s.DetailSampleDistance = 0.5f; }},
      // Zero would mean "no height detail" to Recast, whose detail pass then crashes.
      {"Settings.DetailSampleDistance", [](engine::NavBuildSettings& s) { s.DetailSampleDistance = 0.0f; }},
      {"Settings.MinRegionArea", [](engine::NavBuildSettings& s) { s.MinRegionArea = Inf; }},
  };
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(navtest::Field(20)));
  for (const Case& test : cases) {
    NavGeometry geometry = navtest::Field(20);
    test.Spoil(geometry.Settings);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mesh.Build(geometry)) << test.Field;
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find(test.Field), std::string::npos) << report;
    EXPECT_TRUE(mesh.HasData()) << test.Field;
  }
}

TEST(NavMeshBuild, GeometryTooLargeForOneMeshIsRefusedBeforeAllocating) {
  NavGeometry geometry;
  // The square is 18000 units a side. The cell count grows with the area: at one unit per cell it
  // would already be 324 million.
  navtest::AddGround(geometry, -9000, -9000, 9000, 9000);
  NavMesh mesh;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(mesh.Build(geometry));
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("cells"), std::string::npos) << report;
  EXPECT_FALSE(mesh.HasData());
}

TEST(NavMeshBuild, EveryPartitionBuildsTheField) {
  for (auto partition :
       {engine::NavPartition::Watershed, engine::NavPartition::Monotone, engine::NavPartition::Layers}) {
    NavGeometry geometry = navtest::Field();
    geometry.Settings.Partition = partition;
    // The box covers x 15 to 25 and z 33 to 37, across the straight line at x 20, so a Complete
    // path has to bend around it.
    geometry.AddObstacle(NavObstacle::Box(glm::vec3(20, 1, 35), glm::vec3(5, 1, 2)));
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(geometry));
    EXPECT_EQ(mesh.CalculatePath(glm::vec3(20, 0, 5), glm::vec3(20, 0, 65)).Status, engine::NavPathStatus::Complete);
  }
}

TEST(NavMeshBuild, RotatedObstacleCarvesItsOwnFootprint) {
  // A 2 x 12 plank turned 45 degrees: its bounding square's corners stay walkable.
  NavGeometry geometry = navtest::Field(40);
  geometry.AddObstacle(NavObstacle::Box(glm::vec3(20, 1, 20), glm::vec3(1, 1, 6), glm::radians(45.0f)));
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(geometry));
  // The plank's long axis runs along (1, 0, 1).
  EXPECT_FALSE(mesh.SampleClosest(glm::vec3(20, 0, 20), 0.5f).has_value());
  EXPECT_FALSE(mesh.SampleClosest(glm::vec3(23, 0, 23), 0.5f).has_value());
  EXPECT_FALSE(mesh.SampleClosest(glm::vec3(17, 0, 17), 0.5f).has_value());
  // Inside the footprint's bounding square but well off the plank.
  EXPECT_TRUE(mesh.SampleClosest(glm::vec3(24, 0, 16), 0.5f).has_value());
  // The turned plank's bounding square reaches (1 + 6) * 0.707 = 4.95 from the centre, so an
  // offset of 4 is inside it. These points are 5.66 from the long axis, against a half width of 1.
  EXPECT_TRUE(mesh.SampleClosest(glm::vec3(16, 0, 24), 0.5f).has_value());
}
