/*
 * Checks generated meshes and the shadow projection as plain numbers, without drawing anything.
 * The mesh tests walk the index list three at a time and measure the corners found there: which
 * way a triangle faces, how far the shape reaches, how deep a coarse facet cuts into the true
 * round form. Mesh names are held to the bounds a MeshRenderer reports for them. The last tests
 * project a box's corners through a fitted ShadowFrustum and give Fit inputs that must leave it
 * not Valid.
 */
#include "engine/geometry/MeshBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShadowFrustum.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {

namespace {

struct Shape {
  PrimitiveKind Kind;
  const char* Name;
  glm::vec3 HalfExtent;
};

// The capsule reaches 1.0 in y because its half spheres of radius 0.5 sit on the ends of a segment
// from -0.5 to 0.5. The flat kinds have 0 there, so their vertices must lie in the plane y = 0.
const Shape SHAPES[] = {
    {PrimitiveKind::Box, "box", {0.5f, 0.5f, 0.5f}},           {PrimitiveKind::Sphere, "sphere", {0.5f, 0.5f, 0.5f}},
    {PrimitiveKind::Cylinder, "cylinder", {0.5f, 0.5f, 0.5f}}, {PrimitiveKind::Capsule, "capsule", {0.5f, 1.0f, 0.5f}},
    {PrimitiveKind::Cone, "cone", {0.5f, 0.5f, 0.5f}},         {PrimitiveKind::Quad, "quad", {0.5f, 0.0f, 0.5f}},
    {PrimitiveKind::Disc, "disc", {0.5f, 0.0f, 0.5f}},         {PrimitiveKind::Ring, "ring", {0.5f, 0.0f, 0.5f}},
};

TEST(MeshBuilder, EveryPrimitiveWindsOutwardsWithinItsSize) {
  for (const Shape& shape : SHAPES) {
    SCOPED_TRACE(shape.Name);
    const MeshData mesh = MeshBuilder::Primitive(shape.Kind);
    ASSERT_FALSE(mesh.Indices.empty());
    ASSERT_EQ(mesh.Indices.size() % 3, 0u);
    ASSERT_EQ(mesh.Normals.size(), mesh.Positions.size());
    ASSERT_EQ(mesh.Uvs.size(), mesh.Positions.size());
    glm::vec3 lo{1e9f}, hi{-1e9f};
    for (const glm::vec3& p : mesh.Positions) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(hi[axis], shape.HalfExtent[axis], 1e-4f) << "axis " << axis;
      EXPECT_NEAR(lo[axis], -shape.HalfExtent[axis], 1e-4f) << "axis " << axis;
    }
    int wrong = 0;
    for (std::size_t t = 0; t < mesh.Indices.size(); t += 3) {
      const std::uint32_t a = mesh.Indices[t], b = mesh.Indices[t + 1], c = mesh.Indices[t + 2];
      // Checked before the positions are read, since an index past the end would read outside the
      // vector.
      ASSERT_LT(std::max({a, b, c}), mesh.Positions.size());
      // Points to the side from which a, b, c run counter-clockwise; its length is twice the
      // triangle's area.
      const glm::vec3 face = glm::cross(mesh.Positions[b] - mesh.Positions[a], mesh.Positions[c] - mesh.Positions[a]);
      if (glm::length(face) < 1e-7f) continue;  // the collapsed row at a pole
      // The sum is left unnormalised because only the sign of the dot product counts. A face at a
      // right angle to its normals gives 0 and is wrong too.
      const glm::vec3 normal = mesh.Normals[a] + mesh.Normals[b] + mesh.Normals[c];
      wrong += glm::dot(face, normal) <= 0.0f;
    }
    EXPECT_EQ(wrong, 0) << "triangles wound against their normals";
  }
}

// How far a point lies inside the true round primitive whose mesh it is on, as a share of the
// primitive's radius (0.5); negative outside. Flat caps are exact and are not asked.
float DepthInside(PrimitiveKind kind, glm::vec3 p) {
  const float radial = glm::length(glm::vec2(p.x, p.z));
  switch (kind) {
    case PrimitiveKind::Sphere:
      return (0.5f - glm::length(p)) / 0.5f;
    case PrimitiveKind::Capsule:
      // Clamping y gives the nearest point of the capsule's inner segment. The tip (0, 1, 0)
      // clamps to (0, 0.5, 0), a distance of 0.5, so its depth is 0.
      return (0.5f - glm::length(p - glm::vec3(0, std::clamp(p.y, -0.5f, 0.5f), 0))) / 0.5f;
    case PrimitiveKind::Cylinder:
      return (0.5f - radial) / 0.5f;
    default:
      // The true radius at height y is 0.5 * (0.5 - y): 0.5 at the base, 0.25 at y = 0 and 0 at
      // the tip. The depth is measured level, not square to the slope.
      return (0.5f * (0.5f - p.y) - radial) / 0.5f;  // the cone narrows from its base at y = -0.5
  }
}

TEST(MeshBuilder, CoarserRoundShapesStrayLessThanAPixelFromTheTrueOutlineAtTheirSize) {
  for (PrimitiveKind kind :
       {PrimitiveKind::Sphere, PrimitiveKind::Capsule, PrimitiveKind::Cylinder, PrimitiveKind::Cone}) {
    const std::vector<CoarserMesh> levels = MeshBuilder::CoarserMeshes(kind);
    ASSERT_GE(levels.size(), 3u);
    // The full primitive is the first thing to beat, so even level 0 must have fewer triangles
    // than it; the infinite radius lets level 0 take over at any finite size.
    std::size_t finerTriangles = MeshBuilder::Primitive(kind).Indices.size() / 3;
    float finerRadius = INFINITY;
    for (std::size_t level = 0; level < levels.size(); ++level) {
      SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind) << ", level " << level);
      const MeshData& mesh = levels[level].Mesh;
      const float pixels = levels[level].MaxPixelRadius;
      // Each level is coarser than the one before and takes over at a smaller size.
      EXPECT_LT(mesh.Indices.size() / 3, finerTriangles);
      EXPECT_LT(pixels, finerRadius);
      finerTriangles = mesh.Indices.size() / 3;
      finerRadius = pixels;
      float deepest = 0.0f;
      int flat = 0;
      for (std::size_t t = 0; t < mesh.Indices.size(); t += 3) {
        const glm::vec3 a = mesh.Positions[mesh.Indices[t]], b = mesh.Positions[mesh.Indices[t + 1]],
                        c = mesh.Positions[mesh.Indices[t + 2]];
        // Collapsed triangles are counted here, not skipped as in the full primitives: a coarser
        // mesh may have none.
        flat += glm::length(glm::cross(b - a, c - a)) < 1e-7f;
        if (a.y == b.y && b.y == c.y && std::abs(a.y) >= 0.5f) continue;  // a cap
        // Samples 45 points spread over the triangle, its edges and corners included. Corners
        // alone would not do: they can lie on the true surface while the middle of the facet cuts
        // inside it.
        for (int i = 0; i <= 8; ++i)
          for (int j = 0; i + j <= 8; ++j) {
            const glm::vec3 p = a + (b - a) * (static_cast<float>(i) / 8) + (c - a) * (static_cast<float>(j) / 8);
            deepest = std::max(deepest, DepthInside(kind, p));
          }
      }
      EXPECT_EQ(flat, 0) << "triangles without area";
      // At the largest size it is drawn at, no part of a facet lies further inside than a pixel.
      EXPECT_LE(deepest * pixels, 0.75f + 1e-3f);
      // Depth is a share of the radius, so times the radius in pixels it is an error in pixels:
      // 0.01 at 60 pixels is 0.6, inside both limits. Under 0.5 the level could have served larger
      // sizes.
      EXPECT_GT(deepest * pixels, 0.5f) << "a level drawn finer than it needs";
    }
  }
}

TEST(MeshBuilder, RingSpansItsTwoRadii) {
  const MeshData ring = MeshBuilder::Ring(2.0f, 2.5f, 12);
  for (const glm::vec3& p : ring.Positions) {
    const float r = glm::length(p);
    EXPECT_TRUE(std::abs(r - 2.0f) < 1e-4f || std::abs(r - 2.5f) < 1e-4f) << r;
  }
  // Each of the 12 segments is a four-cornered strip of two triangles, so 6 indices: 72 in all.
  EXPECT_EQ(ring.Indices.size(), 12u * 6u);
}

TEST(MeshBuilder, MeshRendererNamesGiveShapesThatFillTheRendererBounds) {
  for (const char* name : {"Cube", "Sphere", "Cylinder", "Capsule", "Cone", "Quad", "Plane", "Disc", "Ring"}) {
    SCOPED_TRACE(name);
    const std::optional<MeshData> mesh = MeshBuilder::ForMeshRenderer(name);
    ASSERT_TRUE(mesh);
    glm::vec3 lo{1e9f}, hi{-1e9f};
    for (const glm::vec3& p : mesh->Positions) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    MeshRenderer renderer;
    renderer.Mesh = name;
    // LocalBounds is asked after Mesh is set, so the bounds belong to this name; a shape changed
    // in only one of the two places fails here.
    const Bounds bounds = renderer.LocalBounds();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(hi[axis], bounds.Max()[axis], 1e-4f) << "axis " << axis;
      EXPECT_NEAR(lo[axis], bounds.Min()[axis], 1e-4f) << "axis " << axis;
    }
  }
  EXPECT_FALSE(MeshBuilder::ForMeshRenderer("Teapot"));
  // The upright quad faces -z.
  const MeshData quad = *MeshBuilder::ForMeshRenderer("Quad");
  EXPECT_NEAR(quad.Normals.front().z, -1.0f, 1e-6f);
}

TEST(ShadowFrustum, FitsTheWholeBattlefieldBoxOnTheMap) {
  const glm::vec3 boxMin{-20, -1, -50}, boxMax{20, 6, 50};
  // Straight down and almost straight down are the directions where a fixed up vector along y
  // gives no usable sideways axis. None of the slanted ones has unit length, so Fit has to cope
  // with that as well.
  const glm::vec3 directions[] = {{-0.3f, -1, -0.4f}, {0, -1, 0}, {1, -0.2f, 0}, {0, -1, 1e-4f}};
  for (const glm::vec3& dir : directions) {
    const ShadowFrustum frustum = ShadowFrustum::Fit(dir, boxMin, boxMax, 2048);
    ASSERT_TRUE(frustum.Valid);
    EXPECT_GT(frustum.TexelWorldSize, 0.0f);
    for (int i = 0; i < 8; ++i) {
      // The three low bits of i pick the corner: i = 5 is binary 101, so max x, min y, max z,
      // which is (20, -1, 50).
      const glm::vec3 corner{(i & 1) ? boxMax.x : boxMin.x, (i & 2) ? boxMax.y : boxMin.y,
                             (i & 4) ? boxMax.z : boxMin.z};
      const glm::vec4 clip = frustum.ViewProjection * glm::vec4(corner, 1.0f);
      for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(clip[axis] / clip.w), 1.0001f);
    }
  }
}

TEST(ShadowFrustum, DegenerateLightOrBoxCastsNoShadow) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // In turn: a light without direction, a direction that is not a number, a box whose min x of 1
  // exceeds its max x of -1, and a map of 0 texels. Each call has one fault only, so a failure
  // names its cause.
  EXPECT_FALSE(ShadowFrustum::Fit({0, 0, 0}, {-1, -1, -1}, {1, 1, 1}, 1024).Valid);
  EXPECT_FALSE(ShadowFrustum::Fit({nan, -1, 0}, {-1, -1, -1}, {1, 1, 1}, 1024).Valid);
  EXPECT_FALSE(ShadowFrustum::Fit({0, -1, 0}, {1, -1, -1}, {-1, 1, 1}, 1024).Valid);
  EXPECT_FALSE(ShadowFrustum::Fit({0, -1, 0}, {-1, -1, -1}, {1, 1, 1}, 0).Valid);
}

}  // namespace
}  // namespace engine
