/*
 * Checks what PhysicsWorld does with the descs, poses and ids it is given. A bad desc or pose is
 * refused with the field named on stderr, and the refusal leaves the world as it was. Ids that
 * name no collider are turned away by the calls tried here. Several tests confirm the outcome with
 * a raycast, because a stored value alone would not show where the shape really is.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();
const glm::quat IDENTITY(1, 0, 0, 0);

// The triangle lies flat at y = 0 with the origin inside it, so a ray straight down the y axis
// meets it. The index order 0, 2, 1 makes its normal point up.
const std::vector<glm::vec3> TRIANGLE{{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}};
const std::vector<std::uint32_t> ONE_TRIANGLE{0, 2, 1};

}  // namespace

TEST(PhysicsCollider, BadDescsAreRefusedNamingTheField) {
  const std::vector<glm::vec3> badVertex{{-1, 0, -1}, {1, NaN, -1}, {0, 0, 1}};
  const std::vector<glm::vec3> inLine{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  const std::vector<std::uint32_t> pastTheEnd{0, 1, 3};
  const std::vector<std::uint32_t> notTriangles{0, 1};
  const std::vector<glm::vec3> noVertices;

  struct Case {
    const char* field;
    ColliderDesc desc;
  };
  auto with = [](ColliderDesc desc, auto change) {
    change(desc);
    return desc;
  };
  // With no vertices the indices of ONE_TRIANGLE point at nothing too, yet Vertices is the field
  // expected, so vertices have to be judged before indices. The points of inLine are finite and
  // the indices in range, but the triangle has no area, which counts against Indices.
  const Case cases[] = {
      {"Radius", ColliderDesc::Sphere(NaN)},
      {"Radius", ColliderDesc::Sphere(0.0f)},
      {"Radius", ColliderDesc::Capsule(-1.0f, 2.0f)},
      {"Height", ColliderDesc::Capsule(0.5f, INF)},
      {"Height", ColliderDesc::Capsule(0.5f, 0.0f)},
      {"HalfExtents", ColliderDesc::Box({1, -1, 1})},
      {"HalfExtents", ColliderDesc::Box({1, 0, 1})},
      {"HalfExtents", ColliderDesc::Box({1, 1, 1e9f})},
      {"Vertices", ColliderDesc::TriangleMesh(noVertices, ONE_TRIANGLE)},
      {"Indices", ColliderDesc::TriangleMesh(TRIANGLE, {})},
      {"Indices", ColliderDesc::TriangleMesh(TRIANGLE, notTriangles)},
      {"Indices[2]", ColliderDesc::TriangleMesh(TRIANGLE, pastTheEnd)},
      {"Indices", ColliderDesc::TriangleMesh(inLine, ONE_TRIANGLE)},
      {"Vertices[1]", ColliderDesc::TriangleMesh(badVertex, ONE_TRIANGLE)},
      {"IsTrigger",
       with(ColliderDesc::TriangleMesh(TRIANGLE, ONE_TRIANGLE), [](ColliderDesc& d) { d.IsTrigger = true; })},
      {"Layer", with(ColliderDesc::Sphere(1), [](ColliderDesc& d) { d.Layer = 32; })},
      {"Layer", with(ColliderDesc::Sphere(1), [](ColliderDesc& d) { d.Layer = -1; })},
      {"Center", with(ColliderDesc::Sphere(1), [](ColliderDesc& d) { d.Center.x = NaN; })},
      {"Pose.Position", with(ColliderDesc::Sphere(1), [](ColliderDesc& d) { d.Pose.Position.y = INF; })},
      {"Pose.Rotation",
       with(ColliderDesc::Sphere(1), [](ColliderDesc& d) { d.Pose.Rotation = glm::quat(0, 0, 0, 0); })},
      {"Pose.Scale", with(ColliderDesc::Sphere(1), [](ColliderDesc& d) { d.Pose.Scale.z = 0.0f; })},
      {"Shape", with(ColliderDesc::Sphere(1), [](ColliderDesc& d) { d.Shape = static_cast<ColliderShape>(17); })},
  };
  PhysicsWorld world;
  for (const Case& c : cases) {
    // Captured afresh for every case, so that a report can only come from the desc just added.
    // GoogleTest allows one stderr capture at a time, so each has to end before the next begins.
    testing::internal::CaptureStderr();
    const ColliderId id = world.AddCollider(c.desc);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(id, ColliderId{}) << c.field;
    EXPECT_FALSE(world.IsValid(id));
    // The closing quote is part of the search: without it 'Vertices' would also be found in a
    // report about 'Vertices[1]'.
    EXPECT_NE(report.find("field '" + std::string(c.field) + "'"), std::string::npos) << report;
  }
  EXPECT_EQ(world.ColliderCount(), 0u);
  EXPECT_FALSE(world.Raycast({0, 10, 0}, {0, -1, 0}));
}

TEST(PhysicsCollider, BadPoseIsRefusedAndTheColliderStaysWhereItWas) {
  PhysicsWorld world;
  const ColliderId box = world.AddCollider(ColliderDesc::Box({1, 1, 1}));
  const ColliderPose good({0, 0, 5}, IDENTITY, {2, 1, 1});
  ASSERT_TRUE(world.SetPose(box, good));

  const ColliderPose bad[] = {
      ColliderPose({NaN, 0, 0}),
      ColliderPose({0, INF, 0}),
      ColliderPose({0, 0, -2e6f}),
      ColliderPose({0, 0, 0}, glm::quat(NaN, 0, 0, 0)),
      ColliderPose({0, 0, 0}, glm::quat(0, 0, 0, 0)),
      ColliderPose({0, 0, 0}, IDENTITY, {1, 0, 1}),
      ColliderPose({0, 0, 0}, IDENTITY, {1, NaN, 1}),
      ColliderPose({0, 0, 0}, IDENTITY, {1e5f, 1, 1}),
  };
  // One capture spans all eight refusals. The first three are bad positions and the last three bad
  // scales, so a world that reported each refusal would have Pose.Scale in the text.
  testing::internal::CaptureStderr();
  for (const ColliderPose& pose : bad) EXPECT_FALSE(world.SetPose(box, pose));
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("field 'Pose.Position'"), std::string::npos) << report;
  EXPECT_EQ(report.find("Pose.Scale"), std::string::npos) << "only the first refusal is reported: " << report;

  const auto kept = world.Pose(box);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->Position, good.Position);
  EXPECT_EQ(kept->Scale, good.Scale);
  // The half extent of 1, doubled by the kept scale, puts the near face at x = -2, so the ray from
  // x = -10 travels 8. At scale 1 it would travel 9.
  const auto hit = world.Raycast({-10, 0, 5}, {1, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->Distance, 8.0f, 1e-4f) << "still there, still scaled";
}

TEST(PhysicsCollider, StaleAndDefaultIdsAreRefusedEverywhere) {
  PhysicsWorld world;
  const ColliderId id = world.AddCollider(ColliderDesc::Sphere(1));
  ASSERT_TRUE(world.RemoveCollider(id));
  for (const ColliderId gone : {id, ColliderId{}, ColliderId{7, 1}}) {
    EXPECT_FALSE(world.IsValid(gone));
    EXPECT_FALSE(world.RemoveCollider(gone));
    EXPECT_FALSE(world.SetPose(gone, ColliderPose({1, 2, 3})));
    EXPECT_FALSE(world.SetEnabled(gone, false));
    EXPECT_FALSE(world.SetLayer(gone, 3));
    EXPECT_FALSE(world.Pose(gone));
    EXPECT_FALSE(world.Layer(gone));
    EXPECT_FALSE(world.IsEnabled(gone));
  }
  EXPECT_EQ(world.ColliderCount(), 0u);
  EXPECT_TRUE(world.TriggerEvents().empty());
}

TEST(PhysicsCollider, DisabledAtCreationStaysOutUntilEnabled) {
  PhysicsWorld world;
  ColliderDesc desc = ColliderDesc::Box({1, 1, 1});
  desc.Enabled = false;
  const ColliderId box = world.AddCollider(desc);
  ASSERT_TRUE(world.IsValid(box));
  EXPECT_EQ(world.IsEnabled(box), false);
  EXPECT_FALSE(world.Raycast({-10, 0, 0}, {1, 0, 0}));
  ASSERT_TRUE(world.SetPose(box, ColliderPose({0, 0, 3})));
  ASSERT_TRUE(world.SetEnabled(box, true));
  const auto hit = world.Raycast({-10, 0, 3}, {1, 0, 0});
  ASSERT_TRUE(hit) << "enabled at the pose it was given while disabled";
  EXPECT_EQ(hit->Collider, box);
}

TEST(PhysicsCollider, MeshGeometryIsCopied) {
  PhysicsWorld world;
  ColliderId mesh;
  {
    std::vector<glm::vec3> vertices = TRIANGLE;
    std::vector<std::uint32_t> indices = ONE_TRIANGLE;
    mesh = world.AddCollider(ColliderDesc::TriangleMesh(vertices, indices));
    // Assigning as many elements as the vector holds reuses its storage, so the memory the desc
    // was made from now reads NaN. The end of the block then frees it, before the ray is cast.
    vertices.assign(3, glm::vec3(NaN));
  }
  const auto hit = world.Raycast({0, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Collider, mesh);
  EXPECT_NEAR(hit->Distance, 5.0f, 1e-5f);
}
