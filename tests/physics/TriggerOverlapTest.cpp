// The world's trigger test against Bullet's own contact test, which also solves how deep shapes
// overlap: for every pair of shapes the game's triggers meet, random poses around the touching
// distance must get the same answer from both wherever Bullet's contact distance is clearly away
// from zero. Within a hair of zero the two may differ by rounding; the touching cases that matter
// are checked exactly below.
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

// Contact distances within this of zero are not judged (world units).
constexpr float UNDECIDED_BAND = 1.0e-3f;
constexpr int POSES_PER_PAIR = 600;

// The ground the game's floors are made of: a 20 x 20 square of two triangles facing up.
const std::vector<glm::vec3> GROUND_VERTICES{{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
const std::vector<std::uint32_t> GROUND_INDICES{0, 2, 1, 0, 3, 2};

struct Shape {
  const char* Name;
  ColliderDesc Desc;
};

Shape Sphere(float r) { return {"sphere", ColliderDesc::Sphere(r)}; }
Shape Capsule(float r, float h) { return {"capsule", ColliderDesc::Capsule(r, h)}; }
Shape Box(glm::vec3 half) { return {"box", ColliderDesc::Box(half)}; }
Shape Ground() { return {"ground", ColliderDesc::TriangleMesh(GROUND_VERTICES, GROUND_INDICES)}; }

// The same shape as Bullet objects, built the way the world builds them.
struct BulletShape {
  std::unique_ptr<btTriangleIndexVertexArray> Array;
  std::unique_ptr<btBvhTriangleMeshShape> Bvh;
  std::unique_ptr<btCollisionShape> Shape;

  explicit BulletShape(const ColliderDesc& desc) {
    switch (desc.Shape) {
      case ColliderShape::Sphere:
        Shape = std::make_unique<btSphereShape>(desc.Radius);
        break;
      case ColliderShape::Capsule:
        Shape = std::make_unique<btCapsuleShape>(desc.Radius, std::max(0.0f, desc.Height - 2 * desc.Radius));
        break;
      case ColliderShape::Box: {
        const glm::vec3 h = desc.HalfExtents;
        auto box = std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
        box->setMargin(std::min(0.04f, 0.25f * std::min({h.x, h.y, h.z})));
        Shape = std::move(box);
        break;
      }
      case ColliderShape::TriangleMesh:
        Array = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(GROUND_INDICES.size() / 3),
            const_cast<int*>(reinterpret_cast<const int*>(GROUND_INDICES.data())), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(GROUND_VERTICES.size()), const_cast<float*>(&GROUND_VERTICES[0].x),
            static_cast<int>(sizeof(glm::vec3)));
        Bvh = std::make_unique<btBvhTriangleMeshShape>(Array.get(), true);
        Shape = std::make_unique<btScaledBvhTriangleMeshShape>(Bvh.get(), btVector3(1, 1, 1));
        break;
    }
  }
};

struct DeepestContact : btCollisionWorld::ContactResultCallback {
  float Distance = INFINITY;
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    Distance = std::min(Distance, point.getDistance());
    return 0;
  }
};

// Bullet's contact distance between two placed shapes; infinity beyond its contact threshold.
float BulletDistance(const ColliderDesc& a, const ColliderPose& poseA, const ColliderDesc& b,
                     const ColliderPose& poseB) {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &configuration);
  BulletShape shapeA(a), shapeB(b);
  btCollisionObject objectA, objectB;
  const auto place = [](btCollisionObject& object, btCollisionShape* shape, const ColliderPose& pose) {
    object.setCollisionShape(shape);
    const glm::quat q = pose.Rotation;
    object.setWorldTransform(
        btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(pose.Position.x, pose.Position.y, pose.Position.z)));
  };
  place(objectA, shapeA.Shape.get(), poseA);
  place(objectB, shapeB.Shape.get(), poseB);
  world.addCollisionObject(&objectA);
  world.addCollisionObject(&objectB);
  DeepestContact contact;
  world.contactPairTest(&objectA, &objectB, contact);
  world.removeCollisionObject(&objectB);
  world.removeCollisionObject(&objectA);
  return contact.Distance;
}

struct Pair {
  Shape Trigger;
  Shape Other;
  float Reach;  // other shapes are placed up to this far from the trigger's centre
};

class TriggerOverlapAgreesWithBullet : public testing::TestWithParam<Pair> {};

TEST_P(TriggerOverlapAgreesWithBullet, WhereverTheContactDistanceIsClear) {
  const Pair& pair = GetParam();
  PhysicsWorld world;
  ColliderDesc triggerDesc = pair.Trigger.Desc;
  triggerDesc.IsTrigger = true;
  std::mt19937 random(12345);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  const auto randomRotation = [&] {
    return glm::normalize(glm::quat(unit(random), unit(random), unit(random), unit(random)) +
                          glm::quat(1e-3f, 0, 0, 0));
  };
  const bool ground = pair.Other.Desc.Shape == ColliderShape::TriangleMesh;
  // The ground stays put; the trigger tilts and moves over it. Otherwise the trigger stays put.
  ColliderPose triggerPose;
  const ColliderId trigger = world.AddCollider(triggerDesc);
  const ColliderId other = world.AddCollider(pair.Other.Desc);
  ASSERT_TRUE(world.IsValid(trigger) && world.IsValid(other));
  bool inside = false;
  int judged = 0, touching = 0;
  for (int i = 0; i < POSES_PER_PAIR; ++i) {
    ColliderPose otherPose;
    if (ground) {
      triggerPose = ColliderPose({unit(random) * 5, unit(random) * pair.Reach, unit(random) * 5}, randomRotation());
      ASSERT_TRUE(world.SetPose(trigger, triggerPose));
    } else {
      otherPose = ColliderPose(glm::vec3(unit(random), unit(random), unit(random)) * pair.Reach, randomRotation());
      ASSERT_TRUE(world.SetPose(other, otherPose));
    }
    world.UpdateTriggers();
    for (const TriggerEvent& e : world.TakeTriggerEvents())
      if (e.Trigger == trigger && e.Other == other) inside = e.Type == TriggerEventType::Enter;

    const float distance = BulletDistance(triggerDesc, triggerPose, pair.Other.Desc, otherPose);
    if (std::abs(distance) <= UNDECIDED_BAND) continue;
    ++judged;
    touching += distance < 0 ? 1 : 0;
    EXPECT_EQ(inside, distance < 0) << pair.Trigger.Name << " against " << pair.Other.Name << " at pose " << i
                                    << ": Bullet's contact distance " << distance;
  }
  // The poses are meant to straddle the touching distance: both answers must come up often.
  EXPECT_GT(touching, judged / 10);
  EXPECT_LT(touching, judged - judged / 10);
}

INSTANTIATE_TEST_SUITE_P(
    GameShapes, TriggerOverlapAgreesWithBullet,
    testing::Values(Pair{Sphere(4.5f), Capsule(0.4f, 2.0f), 6.0f}, Pair{Sphere(4.5f), Box({1.4f, 0.9f, 0.35f}), 6.0f},
                    Pair{Sphere(1.0f), Sphere(0.5f), 2.0f}, Pair{Box({1.5f, 1, 1.5f}), Capsule(0.4f, 2.0f), 3.0f},
                    Pair{Box({1.5f, 1, 1.5f}), Box({1.4f, 0.9f, 0.35f}), 3.5f},
                    Pair{Box({1.5f, 1, 1.5f}), Sphere(0.5f), 2.5f},
                    Pair{Capsule(0.5f, 2.0f), Capsule(0.4f, 2.0f), 1.5f},
                    Pair{Capsule(0.5f, 2.0f), Box({0.05f, 0.6f, 1.0f}), 2.0f}, Pair{Sphere(4.5f), Ground(), 6.0f},
                    Pair{Box({1.5f, 1, 1.5f}), Ground(), 2.5f}, Pair{Capsule(0.5f, 2.0f), Ground(), 1.5f}),
    [](const testing::TestParamInfo<Pair>& info) {
      return std::string(info.param.Trigger.Name) + "Against" + info.param.Other.Name + std::to_string(info.index);
    });

// A box trigger standing on the ground is touching it along its whole bottom face: it stays
// inside, one Enter and nothing more, wherever it slides (the bomb's wall killer rests on the
// arena floor and slides with the bomb).
TEST(TriggerTouching, BoxRestingOnTheGroundStaysTouchingWhereverItSlides) {
  PhysicsWorld world;
  ColliderDesc killer = ColliderDesc::Box({1.5f, 1.0f, 1.5f});
  killer.IsTrigger = true;
  killer.Pose.Position = {0, 1, 0};
  const ColliderId box = world.AddCollider(killer);
  const ColliderId ground = world.AddCollider(ColliderDesc::TriangleMesh(GROUND_VERTICES, GROUND_INDICES));
  int enters = 0, exits = 0;
  for (int frame = 0; frame < 500; ++frame) {
    ASSERT_TRUE(world.SetPose(box, ColliderPose({0.013f * frame - 3.0f, 1.0f, 0.0171f * frame - 4.0f})));
    world.UpdateTriggers();
    for (const TriggerEvent& e : world.TakeTriggerEvents()) {
      EXPECT_EQ(e.Other, ground);
      ++(e.Type == TriggerEventType::Enter ? enters : exits);
    }
  }
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 0);
}

// A triangle much smaller than a zone, lying flat and pointing at it: none of the box's edges
// comes near it, so only the triangle's own edges tell that it touches the box's face.
const std::vector<glm::vec3> SPLINTER_VERTICES{{0, 0, 0}, {0.6f, 0, 0.1f}, {0.6f, 0, -0.1f}};
const std::vector<std::uint32_t> SPLINTER_INDICES{0, 1, 2};

// Shapes that meet at exactly one face, edge or point touch; a hair apart they do not.
TEST(TriggerTouching, ShapesMeetingExactlyTouchAndAHairApartDoNot) {
  struct Case {
    const char* What;
    ColliderDesc Other;
    glm::vec3 AtTouching;  // the other's centre where it touches the unit box trigger at the origin
    glm::vec3 Away;        // the direction it leaves in
  };
  const Case cases[] = {
      {"sphere on a face", ColliderDesc::Sphere(0.5f), {0, 1.5f, 0}, {0, 1, 0}},
      {"box on a face", ColliderDesc::Box({0.5f, 0.5f, 0.5f}), {1.5f, 0, 0}, {1, 0, 0}},
      {"capsule standing along a face", ColliderDesc::Capsule(0.25f, 3.0f), {0, 0, 1.25f}, {0, 0, 1}},
      {"triangle's corner on a face",
       ColliderDesc::TriangleMesh(SPLINTER_VERTICES, SPLINTER_INDICES),
       {1, 0, 0},
       {1, 0, 0}},
  };
  for (const Case& c : cases) {
    PhysicsWorld world;
    ColliderDesc zone = ColliderDesc::Box({1, 1, 1});
    zone.IsTrigger = true;
    world.AddCollider(zone);
    const ColliderId other = world.AddCollider(c.Other);
    for (const auto& [offset, touches] : {std::pair{0.0f, true}, std::pair{1e-3f, false}}) {
      ASSERT_TRUE(world.SetPose(other, ColliderPose(c.AtTouching + offset * c.Away)));
      world.UpdateTriggers();
      world.ClearTriggerEvents();
      world.SetEnabled(other, false);  // out and back in: the next step tells whether it touches
      world.ClearTriggerEvents();
      world.SetEnabled(other, true);
      world.UpdateTriggers();
      EXPECT_EQ(world.TakeTriggerEvents().size(), touches ? 1u : 0u) << c.What << ", " << offset << " apart";
    }
  }
}

}  // namespace
