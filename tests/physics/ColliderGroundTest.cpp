/*
 * Bakes a nav mesh over an arena whose only ground is a MeshCollider, once without and once with
 * NavWalkable, and expects walkable ground only with the flag.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/MeshCollider.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

using ColliderGround = testing_support::EngineTest;

TEST_F(ColliderGround, AWalkableMeshColliderIsGroundForTheSurfaceAboveIt) {
  for (bool walkable : {false, true}) {
    GameObject& arena = GameObject::Create("Arena", nullptr);
    auto& surface = arena.AddComponent<NavMeshSurface>();
    GameObject& ground = GameObject::Create("Ground", &arena.transform());
    ground.transform().SetLocalScale({2, 1, 2});
    auto& collider = ground.AddComponent<MeshCollider>();
    collider.Mesh = "Plane";
    collider.NavWalkable = walkable;
    Frames(1);
    ASSERT_TRUE(surface.BuildNavMesh());
    NavMeshHit hit;
    // The plane spans -10 to 10 on x and z, so the point hangs 1 above it, within the search
    // distance of 2.
    EXPECT_EQ(Navigation::SamplePosition({3, 1, 3}, hit, 2.0f, Navigation::AllAreas), walkable);
    Destroy(&arena);
    Frames(1);
  }
}
