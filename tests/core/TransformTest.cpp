#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

using TransformPlacement = EngineTest;

struct Placement {
  glm::vec3 Position;
  glm::vec3 Degrees;
  glm::vec3 Scale;
};

glm::mat4 Matrix(const Placement& p) {
  return glm::translate(glm::mat4(1.0f), p.Position) * glm::mat4_cast(Transform::FromEuler(p.Degrees)) *
         glm::scale(glm::mat4(1.0f), p.Scale);
}

void Place(Transform& t, const Placement& p) {
  t.SetLocalPosition(p.Position);
  t.SetLocalEulerAngles(p.Degrees);
  t.SetLocalScale(p.Scale);
}

void ExpectNear(const glm::mat4& a, const glm::mat4& b) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-4f) << "column " << c << " row " << r;
}

// The world matrix of a grandchild is its ancestors' translation * rotation * scale products, and it
// follows every change of an ancestor, read in between or not.
TEST_F(TransformPlacement, WorldMatrixFollowsEveryAncestorsChange) {
  GameObject& root = GameObject::Create("Root", nullptr);
  GameObject& child = GameObject::Create("Child", &root.transform());
  GameObject& leaf = GameObject::Create("Leaf", &child.transform());
  const Placement childPlace{{0.5f, 0, -2}, {0, 90, 0}, {1, 3, 1}};
  const Placement leafPlace{{1, 1, 1}, {30, 0, 10}, {0.5f, 0.5f, 2}};
  Place(child.transform(), childPlace);
  Place(leaf.transform(), leafPlace);
  const Placement roots[] = {
      {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
      {{3, -1, 7}, {0, 45, 0}, {1, 1, 1}},
      {{-2, 4, 0}, {20, 200, 5}, {2, 0.5f, 1.5f}},
      {{0, 0, 0}, {0, 0, 180}, {-1, 1, 1}},
  };
  for (const Placement& rootPlace : roots) {
    Place(root.transform(), rootPlace);
    const glm::mat4 expected = Matrix(rootPlace) * Matrix(childPlace) * Matrix(leafPlace);
    ExpectNear(leaf.transform().LocalToWorldMatrix(), expected);
    EXPECT_NEAR(glm::distance(leaf.transform().Position(), glm::vec3(expected[3])), 0.0f, 1e-4f);
    ExpectNear(leaf.transform().WorldToLocalMatrix() * expected, glm::mat4(1.0f));
  }
  // Moves with only the middle one read in between, then none: the leaf still follows.
  for (const Placement& rootPlace : roots) {
    Place(root.transform(), rootPlace);
    ExpectNear(child.transform().LocalToWorldMatrix(), Matrix(rootPlace) * Matrix(childPlace));
  }
  Place(root.transform(), roots[1]);
  Place(root.transform(), roots[2]);
  ExpectNear(leaf.transform().LocalToWorldMatrix(), Matrix(roots[2]) * Matrix(childPlace) * Matrix(leafPlace));
}

}  // namespace
