/*
 * Checks that world matrices and positions read from a Transform agree with products worked out
 * here from plain placements. Each test builds a small hierarchy, changes local values at one
 * level and reads the result at a lower one. What matters is which reads fall between the changes,
 * since a value worked out earlier must not be returned once an ancestor has moved.
 */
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

// The rightmost factor acts first: a point is scaled, then turned, then moved. The rotation comes
// from Transform::FromEuler, so the order of the angles is taken from there and not checked here.
glm::mat4 Matrix(const Placement& p) {
  return glm::translate(glm::mat4(1.0f), p.Position) * glm::mat4_cast(Transform::FromEuler(p.Degrees)) *
         glm::scale(glm::mat4(1.0f), p.Scale);
}

void Place(Transform& t, const Placement& p) {
  t.SetLocalPosition(p.Position);
  t.SetLocalEulerAngles(p.Degrees);
  t.SetLocalScale(p.Scale);
}

// glm indexes a matrix by column first, then row. The tolerance is absolute, which suits the small
// coordinates used here.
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
  // The third root has an uneven scale together with a turn, which skews what lies below it, and
  // the last mirrors x. Neither can be reproduced by combining positions, rotations and scales
  // separately, hence the matrix products.
  const Placement roots[] = {
      {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
      {{3, -1, 7}, {0, 45, 0}, {1, 1, 1}},
      {{-2, 4, 0}, {20, 200, 5}, {2, 0.5f, 1.5f}},
      {{0, 0, 0}, {0, 0, 180}, {-1, 1, 1}},
  };
  for (const Placement& rootPlace : roots) {
    // Only the root is touched in this loop; the leaf has to notice a change two levels up.
    Place(root.transform(), rootPlace);
    const glm::mat4 expected = Matrix(rootPlace) * Matrix(childPlace) * Matrix(leafPlace);
    ExpectNear(leaf.transform().LocalToWorldMatrix(), expected);
    // Column 3 of the matrix is its translation, which is the leaf's world position.
    EXPECT_NEAR(glm::distance(leaf.transform().Position(), glm::vec3(expected[3])), 0.0f, 1e-4f);
    ExpectNear(leaf.transform().WorldToLocalMatrix() * expected, glm::mat4(1.0f));
  }
  // Moves with only the middle one read in between, then none: the leaf still follows.
  for (const Placement& rootPlace : roots) {
    Place(root.transform(), rootPlace);
    ExpectNear(child.transform().LocalToWorldMatrix(), Matrix(rootPlace) * Matrix(childPlace));
  }
  // Two changes with no read between them: the leaf must show the second and nothing of the first.
  Place(root.transform(), roots[1]);
  Place(root.transform(), roots[2]);
  ExpectNear(leaf.transform().LocalToWorldMatrix(), Matrix(roots[2]) * Matrix(childPlace) * Matrix(leafPlace));
}

// A transform's own turn or scaling leaves its position where it was read; a change of an ancestor,
// of its own position or of its parent after that turn moves it, and everything below it follows.
TEST_F(TransformPlacement, PositionFollowsEveryChangeButItsOwnTurn) {
  enum class Then { Nothing, RootTurns, RootMoves, ItMoves, NewParent };
  const Placement rootPlace{{1, 2, 3}, {0, 30, 0}, {2, 2, 2}};
  const Placement otherPlace{{-5, 0, 0}, {0, 0, 90}, {1, 1, 1}};
  for (Then then : {Then::Nothing, Then::RootTurns, Then::RootMoves, Then::ItMoves, Then::NewParent}) {
    SCOPED_TRACE(static_cast<int>(then));
    GameObject& root = GameObject::Create("Root", nullptr);
    GameObject& other = GameObject::Create("Other", nullptr);
    GameObject& it = GameObject::Create("It", &root.transform());
    GameObject& below = GameObject::Create("Below", &it.transform());
    Place(root.transform(), rootPlace);
    Place(other.transform(), otherPlace);
    Placement itPlace{{1, 0, 0}, {0, 0, 0}, {1, 1, 1}};
    Place(it.transform(), itPlace);
    below.transform().SetLocalPosition({0, 0, 1});
    // The results are dropped on purpose. Reading both positions before the turn gives a
    // remembered value the chance to be wrong later.
    it.transform().Position();
    below.transform().Position();
    itPlace.Degrees = {0, 90, 0};
    itPlace.Scale = {3, 3, 3};
    // The position passed here is unchanged, so only the turn and the scale differ from what was
    // read above.
    Place(it.transform(), itPlace);
    Placement parentPlace = rootPlace;
    switch (then) {
      case Then::Nothing:
        break;
      case Then::RootTurns:
        parentPlace.Degrees = {0, -60, 0};
        break;
      case Then::RootMoves:
        parentPlace.Position = {0, -4, 1};
        break;
      case Then::ItMoves:
        itPlace.Position = {2, 0, -1};
        break;
      case Then::NewParent:
        // The local placement is set again below, so the expected result is simply the new
        // parent's matrix times it.
        it.transform().SetParent(&other.transform(), false);
        parentPlace = otherPlace;
        break;
    }
    // After NewParent the root no longer has a say, and parentPlace describes the other object,
    // which already stands there.
    if (then != Then::NewParent) Place(root.transform(), parentPlace);
    Place(it.transform(), itPlace);
    const glm::mat4 expected = Matrix(parentPlace) * Matrix(itPlace);
    const glm::vec3 itAt = it.transform().Position(), belowAt = below.transform().Position();
    EXPECT_NEAR(glm::distance(itAt, glm::vec3(expected[3])), 0.0f, 1e-4f);
    // The child sits at (0, 0, 1) locally, and w = 1 lets the translation apply. Since its parent
    // is now scaled by 3, it lies three units from it in the root's space, in the direction the
    // turn gives.
    EXPECT_NEAR(glm::distance(belowAt, glm::vec3(expected * glm::vec4(0, 0, 1, 1))), 0.0f, 1e-4f);
  }
}

}  // namespace
