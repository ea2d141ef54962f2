/*
 * Checks a pool that lends out copies of a prototype. Take reuses a waiting copy or makes a new
 * one, and Give deactivates a copy and keeps it waiting under the prototype it is given with. The
 * copies count their own Awake, OnEnable and OnDisable calls, which tells a reused copy from a new
 * one.
 */
#include <gtest/gtest.h>

#include "engine/assets/ObjectPool.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Behaviour.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;
using engine::ObjectPool;

namespace {

// Counts what a pooled copy goes through.
class Shot : public engine::Behaviour {
 public:
  int awakes = 0, enables = 0, disables = 0;
  void Awake() override { ++awakes; }
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
  // The counters are left out, so a copy counts from zero instead of inheriting what the prototype
  // has already been through.
  template <class V>
  void Fields(V&) {}
};

class ObjectPoolTest : public testing_support::EngineTest {
 protected:
  ObjectPoolTest() {
    engine::TypeRegistry::Register<Shot>("ObjectPoolTestShot");
    prototype = &GameObject::Create("Shot");
    prototype->AddComponent<Shot>();
    // A child, so that the test can see that the copy takes the whole tree.
    GameObject::Create("Trail", &prototype->transform());
  }
  ObjectPool& Pool() { return Runtime->Service<ObjectPool>(); }
  GameObject* prototype = nullptr;
};

}  // namespace

TEST_F(ObjectPoolTest, AGivenBackCopyIsTheNextOneTakenAtItsNewPose) {
  GameObject& first = Pool().Take(*prototype, {1, 2, 3}, glm::quat(1, 0, 0, 0));
  EXPECT_NE(&first, prototype);
  EXPECT_TRUE(first.activeSelf());
  EXPECT_EQ(first.transform().Position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(first.ChildCount(), 1u);

  Pool().Give(*prototype, first);
  EXPECT_FALSE(first.activeInHierarchy());
  EXPECT_EQ(Pool().Idle(*prototype), 1u);
  Pool().Give(*prototype, first);
  EXPECT_EQ(Pool().Idle(*prototype), 1u) << "giving back twice keeps it once";

  const glm::quat turned = glm::angleAxis(1.0f, glm::vec3(0, 1, 0));
  GameObject& again = Pool().Take(*prototype, {4, 0, -4}, turned);
  EXPECT_EQ(&again, &first);
  EXPECT_TRUE(again.activeInHierarchy());
  EXPECT_EQ(again.transform().Position(), glm::vec3(4, 0, -4));
  // For unit quaternions a dot product of 1 means the same rotation; the tolerance allows for
  // float rounding.
  EXPECT_NEAR(glm::dot(again.transform().Rotation(), turned), 1.0f, 1e-5f);
  EXPECT_EQ(Pool().Idle(*prototype), 0u);
  const Shot& shot = *again.GetComponent<Shot>();
  EXPECT_EQ(shot.awakes, 1) << "a reused copy is not made again";
  // Enabled by both Takes, but disabled just once, since the second Give found the copy already
  // waiting.
  EXPECT_EQ(shot.enables, 2);
  EXPECT_EQ(shot.disables, 1);

  GameObject& second = Pool().Take(*prototype, {}, glm::quat(1, 0, 0, 0));
  EXPECT_NE(&second, &first) << "with none waiting, a new copy is made";
}

TEST_F(ObjectPoolTest, ACopyDestroyedWhileWaitingIsNotOffered) {
  GameObject& copy = Pool().Take(*prototype, {}, glm::quat(1, 0, 0, 0));
  const engine::Ref<GameObject> kept(copy);
  Pool().Give(*prototype, copy);
  engine::Destroy(&copy);
  // Destroy removes the object at the end of the frame, so the pool must already leave out one
  // that is marked.
  EXPECT_EQ(Pool().Idle(*prototype), 0u) << "on its way out already";
  Frames(1);
  EXPECT_FALSE(kept);
  GameObject& fresh = Pool().Take(*prototype, {}, glm::quat(1, 0, 0, 0));
  EXPECT_TRUE(fresh.activeSelf());
  EXPECT_EQ(Pool().Idle(*prototype), 0u);
}
