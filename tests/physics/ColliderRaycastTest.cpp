/*
 * Checks what rays hit, what they report and how current their view of the scene is. Casts go
 * through Physics, which brings moved, switched or newly added colliders up to date before it asks
 * the PhysicsWorld, so most checks run without a frame in between. One test asks the world
 * directly to show which colliders a layer-limited cast has left unsynced. The ground and units
 * come from ColliderScene.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "tests/physics/ColliderScene.h"

using namespace engine;

namespace {

class ColliderRaycast : public testing_support::ColliderScene {};

constexpr glm::vec3 DOWN{0, -1, 0};

}  // namespace

TEST_F(ColliderRaycast, SpawnAreaRayPassesAUnitStandingOnTheGround) {
  Ground();
  GameObject& unit = Unit("Unit", {2, 0, 1});
  const glm::vec3 above{2, 10, 1};

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(above, DOWN, hit, INFINITY, LayerMask::GetMask("SpawnArea")));
  EXPECT_EQ(hit.HitObject->Name, "Ground");
  EXPECT_NEAR(hit.Point.y, 0.0f, 1e-4f);
  EXPECT_NEAR(hit.Distance, 10.0f, 1e-4f);

  // All layers: the unit's head is in the way.
  ASSERT_TRUE(Physics::Raycast(above, DOWN, hit));
  EXPECT_EQ(hit.HitObject.Get(), &unit);
  EXPECT_NEAR(hit.Point.y, UnitHeight, 1e-3f);
  // The ray runs down the capsule's axis, so it meets the very top, where the surface faces
  // straight up.
  EXPECT_NEAR(hit.Normal.y, 1.0f, 1e-3f);

  // A gunner's line of fire across open ground is free.
  EXPECT_FALSE(Physics::Raycast({-4, 1, 1}, {1, 0, 0}, 8.0f, LayerMask::GetMask("SpawnArea")));
}

TEST_F(ColliderRaycast, HitAnswersTheClosestColliderWithItsTransformObjectAndPoint) {
  // The far box is created first, so an answer in order of creation would fail the checks below.
  GameObject& far = GameObject::Create("Far");
  far.transform().SetPosition({0, 0, 10});
  far.AddComponent<BoxCollider>();
  GameObject& near = GameObject::Create("Near");
  near.transform().SetPosition({0, 0, 5});
  near.transform().SetLocalScale({2, 2, 2});
  near.AddComponent<BoxCollider>();

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
  EXPECT_EQ(hit.HitObject.Get(), &near);
  EXPECT_EQ(hit.HitTransform.Get(), &near.transform());
  EXPECT_EQ(hit.HitCollider.Get(), near.GetComponent<Collider>());
  EXPECT_NEAR(hit.Point.z, 4.0f, 1e-4f);  // the scaled box reaches one unit towards the ray
  EXPECT_NEAR(hit.Distance, 4.0f, 1e-4f);
  EXPECT_NEAR(hit.Normal.z, -1.0f, 1e-4f);

  const std::vector<RaycastHit> all = Physics::RaycastAll(Ray{{0, 0, 0}, {0, 0, 1}});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].HitObject.Get(), &near);
  EXPECT_EQ(all[1].HitObject.Get(), &far);
  // The unscaled box is 1 deep, so its near face is at 10 - 0.5 = 9.5.
  EXPECT_NEAR(all[1].Distance, 9.5f, 1e-4f);

  // Short of the nearest: nothing.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 3.5f));
  // The hit still held the near box from the first cast, so this shows that a miss clears it.
  EXPECT_FALSE(hit.HitObject);
}

TEST_F(ColliderRaycast, RaysSeeWhatMovedEarlierInTheSameFrame) {
  GameObject& box = GameObject::Create("Box");
  box.AddComponent<BoxCollider>();
  GameObject& parent = GameObject::Create("Parent");
  GameObject& child = GameObject::Create("Child", &parent.transform());
  child.AddComponent<SphereCollider>();
  // Puts the colliders into the world at their first places, so the casts below depend on moves
  // being picked up, not on first-time insertion.
  Frames(1);

  // Moved by code and cast before any physics step: the cast syncs first.
  box.transform().SetPosition({5, 0, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({5, 10, 0}, DOWN, hit));
  EXPECT_EQ(hit.HitObject.Get(), &box);
  // The result is left unchecked because the child's sphere still sits at the origin under this
  // ray. What matters is that the box is no longer found there.
  Physics::Raycast({0, 10, 0}, DOWN, hit);
  EXPECT_NE(hit.HitObject.Get(), &box);

  // A child follows its parent, and a layer change is seen at once.
  parent.transform().SetPosition({-5, 0, 0});
  ASSERT_TRUE(Physics::Raycast({-5, 10, 0}, DOWN, hit));
  EXPECT_EQ(hit.HitObject.Get(), &child);
  // Child and parent moved in turn, with and without the child's placement read in between.
  child.transform().SetLocalPosition({1, 0, 0});
  // The child's world x is the parent's plus its local one: -6 + 1 = -5 here, then -9 + 1 = -8,
  // and -9 + 4 = -5 once its local position changes.
  parent.transform().SetPosition({-6, 0, 0});
  EXPECT_TRUE(Physics::Raycast({-5, 10, 0}, DOWN, hit) && hit.HitObject.Get() == &child);
  (void)child.transform().Position();
  parent.transform().SetPosition({-9, 0, 0});
  EXPECT_TRUE(Physics::Raycast({-8, 10, 0}, DOWN, hit) && hit.HitObject.Get() == &child);
  child.transform().SetLocalPosition({4, 0, 0});
  EXPECT_TRUE(Physics::Raycast({-5, 10, 0}, DOWN, hit) && hit.HitObject.Get() == &child);
  child.SetLayer(LayerMask::NameToLayer("Unit"));
  EXPECT_FALSE(Physics::Raycast({-5, 10, 0}, DOWN, INFINITY, LayerMask::GetMask("SpawnArea")));
  EXPECT_TRUE(Physics::Raycast({-5, 10, 0}, DOWN, INFINITY, LayerMask::GetMask("Unit")));

  // A collider added by code, with its size set after AddComponent, is there for the next cast.
  GameObject& wide = GameObject::Create("Wide");
  wide.transform().SetPosition({0, 0, 20});
  // A width of 8 reaches x = 4, so the ray at 3.5 hits only if the size set after AddComponent is
  // used; the default box would end at 0.5.
  wide.AddComponent<BoxCollider>().Size = {8, 1, 1};
  ASSERT_TRUE(Physics::Raycast({3.5f, 10, 20}, DOWN, hit));
  EXPECT_EQ(hit.HitObject.Get(), &wide);
}

TEST_F(ColliderRaycast, ARayOfSomeLayersLeavesTheOthersToBeSyncedByTheNextQuery) {
  GameObject& ground = GameObject::Create("Ground");
  ground.SetLayer(LayerMask::NameToLayer("SpawnArea"));
  ground.AddComponent<BoxCollider>();
  GameObject& unit = GameObject::Create("Unit");
  unit.SetLayer(LayerMask::NameToLayer("Unit"));
  unit.AddComponent<BoxCollider>();
  Frames(1);

  // Both move; a cast that sees only the spawn area moves only the ground into place...
  ground.transform().SetPosition({3, 0, 0});
  unit.transform().SetPosition({-3, 0, 0});
  EXPECT_TRUE(Physics::Raycast({3, 10, 0}, DOWN, INFINITY, LayerMask::GetMask("SpawnArea")));
  // Asking the world itself skips the sync that Physics does first, so this shows the state the
  // last cast left behind.
  const PhysicsWorld& world = Runtime->Service<PhysicsSystem>().World();
  EXPECT_TRUE(world.Raycast({0, 10, 0}, DOWN, INFINITY, LayerMask::GetMask("Unit")))
      << "the world still holds the unit where it was: nothing has asked for it yet";
  // ...and any later query sees the unit where it is too.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-3, 10, 0}, DOWN, hit));
  EXPECT_EQ(hit.HitObject.Get(), &unit);
  // Both move again, and the unit is asked for first, so the ground's pending move has to outlast
  // a cast that skipped its layer. The last check finds nothing at the ground's former place, x =
  // 3.
  ground.transform().SetPosition({6, 0, 0});
  unit.transform().SetPosition({-6, 0, 0});
  EXPECT_TRUE(Physics::Raycast({-6, 10, 0}, DOWN, INFINITY, LayerMask::GetMask("Unit")));
  EXPECT_TRUE(Physics::Raycast({6, 10, 0}, DOWN, INFINITY, LayerMask::GetMask("SpawnArea")));
  EXPECT_FALSE(Physics::Raycast({3, 10, 0}, DOWN));
}

TEST_F(ColliderRaycast, CollidersOutOfPlayAreNotHit) {
  GameObject& box = GameObject::Create("Box");
  auto& collider = box.AddComponent<BoxCollider>();
  const glm::vec3 above{0, 10, 0};
  ASSERT_TRUE(Physics::Raycast(above, DOWN));

  // Each switch is followed by a cast with no frame between, so taking a collider out of play and
  // bringing it back must both show at once.
  collider.SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(above, DOWN));
  collider.SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast(above, DOWN));

  box.SetActive(false);
  EXPECT_FALSE(Physics::Raycast(above, DOWN));
  box.SetActive(true);
  EXPECT_TRUE(Physics::Raycast(above, DOWN));

  // A trigger is a zone: only casts that ask for triggers see it.
  collider.IsTrigger = true;
  Frames(1);
  EXPECT_FALSE(Physics::Raycast(above, DOWN));
  EXPECT_TRUE(Physics::Raycast(above, DOWN, INFINITY, ALL_LAYERS, QueryTriggerInteraction::Collide));

  Destroy(&box);
  Frames(1);
  // The collider is still a trigger, so the cast has to ask for triggers; otherwise it would miss
  // whether or not the box was gone.
  EXPECT_FALSE(Physics::Raycast(above, DOWN, INFINITY, ALL_LAYERS, QueryTriggerInteraction::Collide));
  EXPECT_EQ(Runtime->Service<PhysicsSystem>().ColliderCount(), 0u);
}

TEST_F(ColliderRaycast, NonFiniteRaysAreRefused) {
  Ground();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Besides NaN and infinite parts, the cases cover finite input that gives no ray: a zero
  // direction and a negative distance. An infinite maxDistance is valid and means no limit.
  struct Case {
    glm::vec3 origin, direction;
    float maxDistance;
  } cases[] = {
      {{nan, 10, 0}, DOWN, INFINITY}, {{0, inf, 0}, DOWN, INFINITY},     {{0, 10, 0}, {0, -inf, 0}, INFINITY},
      {{0, 10, 0}, {nan, -1, 0}, 20}, {{0, 10, 0}, {0, 0, 0}, INFINITY}, {{0, 10, 0}, DOWN, nan},
      {{0, 10, 0}, DOWN, -1.0f},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    // A value no refusal would produce, so the zero found afterwards proves that the hit was
    // reset.
    hit.Distance = 99.0f;
    EXPECT_FALSE(Physics::Raycast(c.origin, c.direction, hit, c.maxDistance));
    EXPECT_FALSE(hit.HitCollider);
    EXPECT_EQ(hit.Distance, 0.0f);
    EXPECT_TRUE(Physics::RaycastAll(c.origin, c.direction, c.maxDistance).empty());
  }
  // A proper ray still hits the same ground, so the refusals above were not for want of something
  // to hit.
  EXPECT_TRUE(Physics::Raycast({0, 10, 0}, DOWN));
}

TEST_F(ColliderRaycast, LayerNamesComeFromTheProjectTable) {
  EXPECT_EQ(LayerMask::GetMask("Unit", "SpawnArea"), LayerBit(9) | LayerBit(10));
  EXPECT_EQ(LayerMask::NameToLayer("SpawnArea"), 10);
  EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
  EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
  // An unknown name gives -1 as an index but adds no bit to a mask, so a mask made only of unknown
  // names matches no layer.
  EXPECT_EQ(LayerMask::GetMask("Nowhere"), NO_LAYERS);
  EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
}
