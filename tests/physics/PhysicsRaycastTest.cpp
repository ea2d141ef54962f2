/*
 * Checks Raycast and RaycastAll: which collider a ray reports, and the distance, point and normal
 * that come with it. One fixture builds a small world before each of its tests, with ground, a
 * unit and a trigger stacked on the y axis, and tests then change layers, poses or enabled flags
 * and cast again. The remaining tests build worlds of their own to check single shapes, a sloped
 * and stretched mesh, and the agreement of both calls over many rays. Expected distances follow
 * from the sizes and poses given.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

constexpr int UNIT = 9;
constexpr int SPAWN_AREA = 10;
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();
const glm::quat IDENTITY(1, 0, 0, 0);

// A desc with its pose and, for a capsule or box, its centre set.
ColliderDesc Placed(ColliderDesc desc, const ColliderPose& pose, glm::vec3 center = glm::vec3(0)) {
  desc.Pose = pose;
  desc.Center = center;
  return desc;
}

// A flat square of ground, two triangles, at height 0.
struct Ground {
  // The triangles share the diagonal from corner 0 to corner 2, which runs through the origin, so
  // rays down the y axis land exactly on their common edge. Both are wound so that their normals
  // point up.
  std::vector<glm::vec3> Vertices{{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}};
  std::vector<std::uint32_t> Indices{0, 2, 1, 0, 3, 2};
};

// The drawing input's world: ground on "SpawnArea", a unit's capsule standing on it, and a trigger
// hanging above the unit. Rays come straight down from (0, 10, 0).
struct RayWorld : testing::Test {
  Ground ground;
  PhysicsWorld world;
  int groundTag = 0, unitTag = 0, zoneTag = 0;
  ColliderId groundId, unitId, zoneId;
  const glm::vec3 from{0, 10, 0};
  const glm::vec3 down{0, -1, 0};

  // GoogleTest skips the test body when the assertion at the end fails, so the tests can use the
  // three ids unchecked. From y = 10 the zone is met at distance 4, the unit at 8 and the ground
  // at 10. The zone's layer is not set here, which leaves it on layer 0.
  void SetUp() override {
    ColliderDesc floor = ColliderDesc::TriangleMesh(ground.Vertices, ground.Indices);
    floor.Layer = SPAWN_AREA;
    floor.User = &groundTag;
    groundId = world.AddCollider(floor);
    // Height 2 standing on the ground: the capsule's top is at y = 2.
    ColliderDesc unit = ColliderDesc::Capsule(0.5f, 2.0f);
    unit.Layer = UNIT;
    unit.Pose.Position = {0, 1, 0};
    unit.User = &unitTag;
    unitId = world.AddCollider(unit);
    // Its top is at y = 6.
    ColliderDesc zone = ColliderDesc::Sphere(1.0f);
    zone.IsTrigger = true;
    zone.Pose.Position = {0, 5, 0};
    zone.User = &zoneTag;
    zoneId = world.AddCollider(zone);
    ASSERT_TRUE(world.IsValid(groundId) && world.IsValid(unitId) && world.IsValid(zoneId));
  }
};

}  // namespace

TEST_F(RayWorld, SpawnAreaMaskSeesThroughTheUnitToTheGround) {
  const auto hit = world.Raycast(from, down, INF, LayerBit(SPAWN_AREA));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Collider, groundId);
  EXPECT_EQ(hit->User, &groundTag);
  EXPECT_EQ(hit->Layer, SPAWN_AREA);
  EXPECT_NEAR(hit->Distance, 10.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(hit->Point, glm::vec3(0, 0, 0)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(hit->Normal, glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
}

TEST_F(RayWorld, AllLayersHitTheUnitFirstAndIgnoreTheTrigger) {
  const auto hit = world.Raycast(from, down);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Collider, unitId);
  EXPECT_EQ(hit->User, &unitTag);
  EXPECT_EQ(hit->Layer, UNIT);
  EXPECT_NEAR(hit->Distance, 8.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(hit->Normal, glm::vec3(0, 1, 0)), 0.0f, 1e-4f);
}

TEST_F(RayWorld, TriggersAreHitOnlyWhenAsked) {
  const auto hit = world.Raycast(from, down, INF, ALL_LAYERS, TriggerInteraction::Collide);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Collider, zoneId);
  EXPECT_NEAR(hit->Distance, 4.0f, 1e-3f);

  const auto ignored = world.RaycastAll(from, down);
  ASSERT_EQ(ignored.size(), 2u);
  EXPECT_EQ(ignored[0].Collider, unitId);
  EXPECT_EQ(ignored[1].Collider, groundId);
}

TEST_F(RayWorld, RaycastAllGivesEveryColliderOnceClosestFirst) {
  const auto hits = world.RaycastAll(from, down, INF, ALL_LAYERS, TriggerInteraction::Collide);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].Collider, zoneId);
  EXPECT_EQ(hits[1].Collider, unitId);
  EXPECT_EQ(hits[2].Collider, groundId);
  EXPECT_NEAR(hits[0].Distance, 4.0f, 1e-3f);
  EXPECT_NEAR(hits[1].Distance, 8.0f, 1e-3f);
  EXPECT_NEAR(hits[2].Distance, 10.0f, 1e-3f);
  EXPECT_EQ(hits[2].User, &groundTag);
}

TEST_F(RayWorld, LimitedLengthMissesWhatLiesBeyondIt) {
  // The lengths bracket the surfaces: 7.9 stops short of the unit's top at 8, 8.1 just reaches it,
  // and 9.9 reaches the unit but not the ground.
  EXPECT_FALSE(world.Raycast(from, down, 7.9f));
  EXPECT_TRUE(world.RaycastAll(from, down, 7.9f).empty());
  const auto hit = world.Raycast(from, down, 8.1f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Collider, unitId);
  EXPECT_EQ(world.RaycastAll(from, down, 9.9f).size(), 1u) << "the ground at 10 is out of reach";
  EXPECT_FALSE(world.Raycast(from, down, 0.0f)) << "a ray of no length meets nothing";
}

TEST_F(RayWorld, UnlimitedRaysReachFarColliders) {
  ColliderDesc box = ColliderDesc::Box({1, 1, 1});
  box.Pose.Position = {0, 10, 20000};
  const ColliderId far = world.AddCollider(box);
  const auto hit = world.Raycast({0, 10, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Collider, far);
  // The near face is at z = 20000 - 1. Floats of this size lie about 0.002 apart, hence a wider
  // tolerance than for near hits.
  EXPECT_NEAR(hit->Distance, 19999.0f, 0.05f);
}

// An unlimited ray stops past the farthest of everything in the world, which changes whenever a
// collider moves, grows, leaves or comes back. The box's near face is one unit past its position,
// and a thousand when it is scaled by a thousand along the ray.
TEST_F(RayWorld, UnlimitedRaysReachCollidersMovedOrGrownFarAway) {
  const ColliderId box = world.AddCollider(Placed(ColliderDesc::Box({1, 1, 1}), ColliderPose({0, 10, 30}), {0, 0, 2}));
  struct Case {
    const char* What;
    ColliderPose Pose;
    bool WhileDisabled;
    float Distance;
  };
  // The cases run in order on one box, each starting from the pose the last one left, so their
  // order matters. With centre 2 and half extent 1 the near face is 1 along local z: scaled by
  // 1000 at position 40, it is met at 40 - 10 * 0 + 1000 = 1040.
  const Case cases[] = {
      {"moved a little", ColliderPose({0, 10, 30.01f}), false, 31.01f},
      {"stepped out of its last box", ColliderPose({0, 10, 30.3f}), false, 31.3f},
      {"teleported", ColliderPose({0, 10, 20000}), false, 20001},
      {"brought back near", ColliderPose({0, 10, 40}), false, 41},
      {"scaled up", ColliderPose({0, 10, 40}, IDENTITY, glm::vec3(1, 1, 1000)), false, 1040},
      {"moved while disabled", ColliderPose({0, 10, 30000}), true, 30001},
  };
  for (const Case& c : cases) {
    // A ray first, so that what the world worked out before the change is in use when it happens.
    ASSERT_TRUE(world.Raycast(from, {0, 0, 1})) << c.What;
    // The pose is set between disabling and enabling, so the ray's reach has to be right once the
    // box is back, with no later move to correct it.
    if (c.WhileDisabled) world.SetEnabled(box, false);
    ASSERT_TRUE(world.SetPose(box, c.Pose)) << c.What;
    if (c.WhileDisabled) world.SetEnabled(box, true);
    const auto hit = world.Raycast(from, {0, 0, 1});
    ASSERT_TRUE(hit) << c.What;
    EXPECT_EQ(hit->Collider, box) << c.What;
    EXPECT_NEAR(hit->Distance, c.Distance, 0.05f) << c.What;
  }
}

TEST_F(RayWorld, DirectionNeedNotBeUnitLength) {
  // Squared in float, 1e-30 underflows to zero and 1e30 overflows to infinity, so dividing by a
  // plainly computed length would fail for both. The distance is in world units, not multiples of
  // the direction: (0, -5, 0) still gives 10, not 2.
  for (const glm::vec3 direction : {glm::vec3(0, -1e-30f, 0), glm::vec3(0, -5, 0), glm::vec3(0, -1e30f, 0)}) {
    const auto hit = world.Raycast(from, direction, INF, LayerBit(SPAWN_AREA));
    ASSERT_TRUE(hit) << direction.y;
    EXPECT_NEAR(hit->Distance, 10.0f, 1e-4f) << direction.y;
  }
}

TEST_F(RayWorld, LayerMaskDecidesWhatIsSeen) {
  // Asking for triggers does not override the mask: with no layers even the zone is missed.
  EXPECT_FALSE(world.Raycast(from, down, INF, NO_LAYERS, TriggerInteraction::Collide));
  EXPECT_FALSE(world.Raycast(from, down, INF, LayerBit(3)));
  // The trigger is on layer 0: a mask with only "Default" sees it when triggers are asked for.
  const auto zone = world.Raycast(from, down, INF, LayerBit(0), TriggerInteraction::Collide);
  ASSERT_TRUE(zone);
  EXPECT_EQ(zone->Collider, zoneId);

  ASSERT_TRUE(world.SetLayer(unitId, SPAWN_AREA));
  auto hit = world.Raycast(from, down, INF, LayerBit(SPAWN_AREA));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Collider, unitId) << "a new layer is seen at once";
  EXPECT_EQ(hit->Layer, SPAWN_AREA);

  ASSERT_TRUE(world.SetLayer(unitId, 31));
  hit = world.Raycast(from, down, INF, LayerBit(31));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Collider, unitId) << "the top layer works as a mask bit";
  // Inverting the bit leaves every layer but 31, so the unit drops out and the ground below it is
  // met.
  EXPECT_EQ(world.Raycast(from, down, INF, ~LayerBit(31))->Collider, groundId);

  // Layers run from 0 to 31. A refused change keeps the layer set before it.
  EXPECT_FALSE(world.SetLayer(unitId, 32));
  EXPECT_FALSE(world.SetLayer(unitId, -1));
  EXPECT_EQ(world.Layer(unitId), 31);
}

TEST_F(RayWorld, DisabledAndRemovedCollidersAreNotHit) {
  ASSERT_TRUE(world.SetEnabled(unitId, false));
  EXPECT_EQ(world.Raycast(from, down)->Collider, groundId);
  ASSERT_TRUE(world.SetEnabled(unitId, true));
  EXPECT_EQ(world.Raycast(from, down)->Collider, unitId);
  ASSERT_TRUE(world.RemoveCollider(unitId));
  EXPECT_EQ(world.Raycast(from, down)->Collider, groundId);
}

TEST_F(RayWorld, MovedCollidersAreHitWhereTheyAreNow) {
  ASSERT_TRUE(world.SetPose(unitId, ColliderPose({20, 1, 0})));
  EXPECT_EQ(world.Raycast(from, down)->Collider, groundId);
  const auto hit = world.Raycast({20, 10, 0}, down);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Collider, unitId);
  EXPECT_NEAR(hit->Distance, 8.0f, 1e-3f);
}

TEST_F(RayWorld, RayStartingInsideACapsuleDoesNotSeeIt) {
  // The origin is the centre of the unit's capsule. The ray passes out of it unreported and meets
  // the ground 1 below.
  const auto hit = world.Raycast({0, 1, 0}, down, INF, ALL_LAYERS);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Collider, groundId);
  EXPECT_NEAR(hit->Distance, 1.0f, 1e-4f);
}

TEST_F(RayWorld, BadRaysAreRefusedWithoutAHit) {
  struct Case {
    const char* what;
    glm::vec3 origin, direction;
    float maxDistance;
  };
  // Each case spoils one argument of a ray that would otherwise point down at the colliders, and
  // the calls take all layers and triggers, so neither a mask nor an ignored trigger can explain a
  // miss. Positive infinity is a valid length, negative infinity is not.
  const Case cases[] = {
      {"NaN origin", {NaN, 10, 0}, {0, -1, 0}, INF},
      {"infinite origin", {0, INF, 0}, {0, -1, 0}, INF},
      {"origin out of range", {0, 1e7f, 0}, {0, -1, 0}, INF},
      {"NaN direction", {0, 10, 0}, {0, NaN, 0}, INF},
      {"infinite direction", {0, 10, 0}, {0, -INF, 0}, INF},
      {"zero direction", {0, 10, 0}, {0, 0, 0}, INF},
      {"NaN length", {0, 10, 0}, {0, -1, 0}, NaN},
      {"negative length", {0, 10, 0}, {0, -1, 0}, -1.0f},
      {"negative infinite length", {0, 10, 0}, {0, -1, 0}, -INF},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(world.Raycast(c.origin, c.direction, c.maxDistance, ALL_LAYERS, TriggerInteraction::Collide))
        << c.what;
    EXPECT_TRUE(world.RaycastAll(c.origin, c.direction, c.maxDistance, ALL_LAYERS, TriggerInteraction::Collide).empty())
        << c.what;
  }
}

TEST(PhysicsRaycast, EmptyWorldHitsNothing) {
  PhysicsWorld world;
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}));
  EXPECT_TRUE(world.RaycastAll({0, 0, 0}, {0, 0, 1}).empty());
}

// Each shape placed with a pose, then met by a ray along +x from x = -10 at the given height:
// the distance shows how rotation, scale and centre offset reached the shape.
TEST(PhysicsRaycast, PosesPlaceEveryShapeAsItsRulesSay) {
  const glm::quat quarterTurnZ = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  struct Case {
    const char* what;
    ColliderDesc desc;
    float rayHeight;
    float expectedDistance;
    // The ray runs along +x, so a face or side met head on has this normal. Only the hemisphere
    // case gives its own.
    glm::vec3 expectedNormal{-1, 0, 0};
  };
  const glm::vec3 origin(0);
  const glm::vec3 one(1);
  // Half extent 3 turned a quarter stands up along y, so the ray at height 2.5 meets the box at x
  // = -0.5, where unturned it would pass over. Scale also moves the centre: offset 1 and half
  // extent 1, both doubled, span x from 0 to 4, giving 10. On the hemisphere, height 3.5 is 0.5
  // above the centre at y = 3, so the surface is sqrt(1 - 0.25) out from the axis.
  const Case cases[] = {
      {"box", ColliderDesc::Box(one), 0.0f, 9.0f},
      {"box scaled along x", Placed(ColliderDesc::Box(one), ColliderPose(origin, IDENTITY, {2, 1, 1})), 0.0f, 8.0f},
      {"box with negative scale", Placed(ColliderDesc::Box(one), ColliderPose(origin, IDENTITY, {-3, 1, 1})), 0.0f,
       7.0f},
      {"box turned a quarter about z, long side up",
       Placed(ColliderDesc::Box({3, 0.5f, 0.5f}), ColliderPose(origin, quarterTurnZ)), 2.5f, 9.5f},
      {"rotation given with length 3",
       Placed(ColliderDesc::Box({3, 0.5f, 0.5f}), ColliderPose(origin, quarterTurnZ * 3.0f)), 2.5f, 9.5f},
      {"box with centre offset, scaled",
       Placed(ColliderDesc::Box(one), ColliderPose(origin, IDENTITY, {2, 2, 2}), {1, 0, 0}), 0.0f, 10.0f},
      {"sphere takes the largest scale axis",
       Placed(ColliderDesc::Sphere(1.0f), ColliderPose(origin, IDENTITY, {1, 3, 1})), 0.0f, 7.0f},
      {"capsule", ColliderDesc::Capsule(1.0f, 4.0f), 0.0f, 9.0f},
      {"capsule radius takes x and z",
       Placed(ColliderDesc::Capsule(0.5f, 4.0f), ColliderPose(origin, IDENTITY, {1, 1, 2})), 0.0f, 9.0f},
      // Height 8 and radius 1: the top hemisphere is centred at y = 3.
      {"capsule height takes y, hemisphere top",
       Placed(ColliderDesc::Capsule(1.0f, 4.0f), ColliderPose(origin, IDENTITY, {1, 2, 1})),
       3.5f,
       10.0f - std::sqrt(0.75f),
       {-std::sqrt(0.75f), 0.5f, 0}},
      {"capsule shorter than its width is a sphere", ColliderDesc::Capsule(1.0f, 1.0f), 0.0f, 9.0f},
      {"capsule lies along x when turned about z",
       Placed(ColliderDesc::Capsule(0.5f, 6.0f), ColliderPose(origin, quarterTurnZ)), 0.0f, 7.0f},
      {"capsule with centre offset, moved",
       Placed(ColliderDesc::Capsule(0.5f, 2.0f), ColliderPose({5, -1, 0}), {0, 1, 0}), 0.0f, 14.5f},
      {"moved", Placed(ColliderDesc::Sphere(1.0f), ColliderPose({5, 0, 0})), 0.0f, 14.0f},
  };
  for (const Case& c : cases) {
    // A new world for each case, since many of the shapes overlap around the origin and an earlier
    // one could be hit first.
    PhysicsWorld world;
    const ColliderId id = world.AddCollider(c.desc);
    ASSERT_TRUE(world.IsValid(id)) << c.what;
    const auto hit = world.Raycast({-10, c.rayHeight, 0}, {1, 0, 0});
    ASSERT_TRUE(hit) << c.what;
    EXPECT_NEAR(hit->Distance, c.expectedDistance, 1e-4f) << c.what;
    EXPECT_NEAR(glm::distance(hit->Point, glm::vec3(-10 + c.expectedDistance, c.rayHeight, 0)), 0.0f, 1e-4f) << c.what;
    EXPECT_NEAR(glm::distance(hit->Normal, c.expectedNormal), 0.0f, 1e-4f) << c.what;
  }
}

TEST(PhysicsRaycast, ScaleChangesAfterCreationResizeTheShape) {
  PhysicsWorld world;
  const ColliderId box = world.AddCollider(ColliderDesc::Box({1, 1, 1}));
  ASSERT_TRUE(world.SetPose(box, ColliderPose({0, 0, 0}, IDENTITY, {4, 1, 1})));
  EXPECT_NEAR(world.Raycast({-10, 0, 0}, {1, 0, 0})->Distance, 6.0f, 1e-3f);
  // The new scale replaces the old one: 0.5 puts the face at x = -0.5, giving 9.5, whereas 0.5 on
  // top of 4 would give 8.
  ASSERT_TRUE(world.SetPose(box, ColliderPose({0, 0, 0}, IDENTITY, {0.5f, 1, 1})));
  EXPECT_NEAR(world.Raycast({-10, 0, 0}, {1, 0, 0})->Distance, 9.5f, 1e-3f);
}

// A ramp rising along +z, turned and stretched: the normal must follow the placed triangle, which
// a normal scaled with the vertices would not.
TEST(PhysicsRaycast, MeshNormalFollowsRotationAndNonUniformScale) {
  const std::vector<glm::vec3> vertices{{-1, 0, 0}, {1, 0, 0}, {1, 1, 1}, {-1, 1, 1}};
  const std::vector<std::uint32_t> indices{0, 2, 1, 0, 3, 2};
  PhysicsWorld world;
  // This turn carries local +z to +x. The scale works on the local axes before the turn, so the
  // stretch of 3 along z ends up along x.
  const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  ColliderDesc desc = ColliderDesc::TriangleMesh(vertices, indices);
  desc.Pose = ColliderPose({0, 0, 0}, turn, {1, 1, 3});
  const ColliderId ramp = world.AddCollider(desc);
  ASSERT_TRUE(world.IsValid(ramp));
  // Stretched three times along its local z, the ramp rises 1 over 3; turned, it rises along +x.
  const auto hit = world.Raycast({1.5f, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->Point.y, 0.5f, 1e-4f);
  // The slope climbs 1 for every 3 along +x, so (3, 1, 0) lies in the ramp and (-1, 3, 0) is
  // square to it. Scaling the unplaced normal like the vertices would have given the direction
  // (-3, 1, 0).
  const glm::vec3 expected = glm::normalize(glm::vec3(-1, 3, 0));
  EXPECT_NEAR(glm::distance(hit->Normal, expected), 0.0f, 1e-4f);
  // Met from below, the normal faces down towards the ray.
  const auto under = world.Raycast({1.5f, -10, 0}, {0, 1, 0});
  ASSERT_TRUE(under);
  EXPECT_NEAR(glm::distance(under->Normal, -expected), 0.0f, 1e-4f);
}

TEST(PhysicsRaycast, RaycastAllReportsAMeshCrossedTwiceOnce) {
  // Two parallel triangles in one mesh, at heights 0 and 2.
  const std::vector<glm::vec3> vertices{{-5, 0, -5}, {5, 0, -5}, {0, 0, 5}, {-5, 2, -5}, {5, 2, -5}, {0, 2, 5}};
  const std::vector<std::uint32_t> indices{0, 2, 1, 3, 5, 4};
  PhysicsWorld world;
  const ColliderId mesh = world.AddCollider(ColliderDesc::TriangleMesh(vertices, indices));
  const auto hits = world.RaycastAll({0, 10, 0}, {0, -1, 0});
  // Hits are counted per collider, not per triangle: the nearer crossing at y = 2 is kept, at
  // distance 8.
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].Collider, mesh);
  EXPECT_NEAR(hits[0].Distance, 8.0f, 1e-4f);
}

// A ray whose layers hold few colliders tests them one by one; one whose layers hold many walks the
// broadphase. Both must answer what walking the broadphase answers: the first of RaycastAll.
TEST(RayPaths, FewAndManyCollidersOnTheRaysLayersGiveTheBroadphaseAnswer) {
  PhysicsWorld world;
  Ground ground;
  ColliderDesc floor = ColliderDesc::TriangleMesh(ground.Vertices, ground.Indices);
  floor.Layer = SPAWN_AREA;
  world.AddCollider(floor);
  for (int i = 0; i < 3; ++i)
    world.AddCollider(Placed(ColliderDesc::Box({1, 1, 1}), ColliderPose({-6.0f + 6.0f * i, 1, 3})));
  ColliderDesc block = Placed(ColliderDesc::Box({2, 1, 1}), ColliderPose({0, 1, -4}));
  block.Layer = SPAWN_AREA;
  world.AddCollider(block);
  for (int i = 0; i < 60; ++i) {
    ColliderDesc unit = Placed(ColliderDesc::Capsule(0.4f, 2), ColliderPose({-9.0f + 0.3f * i, 0, -8.0f + 0.27f * i}),
                               glm::vec3(0, 1, 0));
    unit.Layer = UNIT;
    world.AddCollider(unit);
  }
  // From few colliders to many: 2 on the ground's layer, 3 on layer 0, 60 units, then 62 and all
  // 65.
  const LayerMask masks[] = {LayerBit(SPAWN_AREA), LayerBit(0), LayerBit(UNIT), LayerBit(UNIT) | LayerBit(SPAWN_AREA),
                             ALL_LAYERS};
  int hits = 0;
  for (const LayerMask mask : masks)
    for (int r = 0; r < 40; ++r) {
      // Off the boxes' faces: a ray exactly along a face may or may not graze it either way.
      const glm::vec3 origin(-10.013f + 0.5f * r, 6.0f, -12.0f);
      // Seven sideways slants, from -0.3 to 0.3, repeat over the 40 rays. Each ray drops half as
      // fast as it advances in z, so from y = 6 at z = -12 it would reach the ground at z = 0,
      // well inside the length of 40.
      const glm::vec3 direction(0.1f * static_cast<float>(r % 7) - 0.3f, -0.5f, 1.0f);
      const std::optional<RayHit> hit = world.Raycast(origin, direction, 40.0f, mask);
      const std::vector<RayHit> all = world.RaycastAll(origin, direction, 40.0f, mask);
      // This has to stop the test when it fails: front() below needs a list that is not empty.
      ASSERT_EQ(hit.has_value(), !all.empty()) << r;
      if (!hit) continue;
      ++hits;
      EXPECT_EQ(hit->Collider, all.front().Collider) << r;
      EXPECT_FLOAT_EQ(hit->Distance, all.front().Distance) << r;
    }
  // Of 200 rays more than half must hit, since calls that both miss agree without comparing
  // anything.
  EXPECT_GT(hits, 100);
}
