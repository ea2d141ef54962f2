/*
 * Tests the game's small framework on live objects: two kinds of singleton, helpers that walk an
 * object's children and components, and the queue providers. The first kind of singleton registers
 * itself in Awake and holds a slot, while the second is looked up when asked for. Destroy takes
 * effect during the next frame, so the tests check the state before and after a Frames(1).
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "game/core/Singleton.h"
#include "game/core/tessel/QueueProvider.h"
#include "game/core/tessel/SceneObjectExtensions.h"
#include "game/core/tessel/TesselSingleton.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace quorvel;
using Tessel::SceneObjectExtensions;

namespace {

class Manager : public Singleton<Manager> {
 public:
  // Shows whether Awake went on after SingletonRegister: a duplicate is marked for destruction,
  // but its call still returns here.
  int creationSteps = 0;
  void Awake() override {
    SingletonRegister(this);
    ++creationSteps;  // runs on a losing duplicate too
  }
};

class Finder : public Tessel::Singleton<Finder> {};

struct IDamageable {
  virtual ~IDamageable() = default;
  virtual void Hit() = 0;
};
// No class here implements it, so it stands for the lookup that finds nothing.
struct IOther {
  virtual ~IOther() = default;
  virtual void Other() = 0;
};
// The interface is a second base, so a pointer to it need not have the same address as the Crate;
// comparing it with &crate converts first.
class Crate : public Behaviour, public IDamageable {
 public:
  void Hit() override {}
};

using Framework = testing_support::EngineTest;

}  // namespace

TEST_F(Framework, FirstManagerKeepsTheSlotAndTheSecondDestroysItselfAfterItsCreationStep) {
  Manager& first = GameObject::Create("first").AddComponent<Manager>();
  Manager& second = GameObject::Create("second").AddComponent<Manager>();
  // Taken while the object still exists. After the next frame the plain reference may no longer be
  // used, while a Ref turns false.
  Ref<GameObject> secondObject(second.gameObject());
  EXPECT_EQ(Manager::Instance.Get(), &first);
  EXPECT_EQ(second.creationSteps, 1);
  EXPECT_TRUE(secondObject);
  Frames(1);
  EXPECT_FALSE(secondObject);
  EXPECT_EQ(Manager::Instance.Get(), &first);
  // Once the registered manager is gone the slot is empty, and a new manager registers.
  Destroy(first.gameObject());
  Frames(1);
  // The slot has to read as empty once its manager is destroyed, or the third one would be treated
  // as a duplicate.
  EXPECT_FALSE(Manager::Instance);
  Manager& third = GameObject::Create("third").AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance.Get(), &third);
}

TEST_F(Framework, LazySingletonFindsNothingThenTheNewObject) {
  // A search that finds nothing must not be remembered, as the next call has to see the object
  // created in between.
  EXPECT_EQ(Finder::Instance(), nullptr);
  Finder& f = GameObject::Create("f").AddComponent<Finder>();
  EXPECT_EQ(Finder::Instance(), &f);
  Destroy(f.gameObject());
  Frames(1);
  EXPECT_EQ(Finder::Instance(), nullptr);
}

TEST_F(Framework, ClearChildrenDestroysDirectChildrenOnly) {
  GameObject& root = GameObject::Create("root");
  SceneObjectExtensions::ClearChildren(root.transform());  // none: nothing happens
  GameObject& a = GameObject::Create("a", &root.transform());
  GameObject& grandchild = GameObject::Create("g", &a.transform());
  GameObject& b = GameObject::Create("b", &root.transform());
  SceneObjectExtensions::ClearChildren(root.transform());
  // Has to be asked before the frame runs, since a and b do not exist after it.
  EXPECT_TRUE(a.IsDestroyPending() && b.IsDestroyPending());
  Ref<GameObject> g(grandchild);
  Frames(1);
  EXPECT_EQ(root.ChildCount(), 0u);
  EXPECT_FALSE(g);  // went with its parent
}

TEST_F(Framework, GlobalBoundsAlwaysHoldTheWorldOrigin) {
  GameObject& root = GameObject::Create("root");
  Bounds empty = SceneObjectExtensions::GetGlobalBounds(root);
  EXPECT_EQ(empty.Center, glm::vec3(0));
  EXPECT_EQ(empty.Extents, glm::vec3(0));
  GameObject& far = GameObject::Create("far", &root.transform());
  far.transform().SetPosition({10, 0, 0});
  far.AddComponent<MeshRenderer>();  // a unit cube: 9.5..10.5 in x
  GameObject& hidden = GameObject::Create("hidden", &root.transform());
  hidden.transform().SetPosition({-50, 0, 0});
  hidden.AddComponent<MeshRenderer>();
  hidden.SetActive(false);
  Bounds b = SceneObjectExtensions::GetGlobalBounds(root);
  // The cube alone would start at 9.5; the box starts from a point at the origin, which pulls the
  // minimum to 0. Were the hidden cube counted, this would be -50.5.
  EXPECT_FLOAT_EQ(b.Min().x, 0.0f);
  EXPECT_FLOAT_EQ(b.Max().x, 10.5f);
  EXPECT_FLOAT_EQ(b.Min().y, -0.5f);
}

TEST_F(Framework, InterfaceLookupsRefuseClassTypes) {
  GameObject& g = GameObject::Create("g");
  Crate& crate = g.AddComponent<Crate>();
  EXPECT_EQ(SceneObjectExtensions::GetInterface<IDamageable>(g), &crate);
  EXPECT_EQ(SceneObjectExtensions::GetInterface<IOther>(g), nullptr);
  EXPECT_TRUE(SceneObjectExtensions::GetInterfaces<IOther>(g).empty());
  GameObject& child = GameObject::Create("c", &g.transform());
  child.AddComponent<Crate>();
  // One Crate is on g itself and one on its child, so the search includes the object it starts
  // from.
  EXPECT_EQ(SceneObjectExtensions::GetInterfacesInChildren<IDamageable>(g).size(), 2u);
  try {
    // Caught by hand because the message is checked too, which EXPECT_THROW does not do.
    SceneObjectExtensions::GetInterface<Crate>(g);
    FAIL() << "a class type must be refused";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Specified type is not an interface!");
  }
  EXPECT_THROW(SceneObjectExtensions::GetInterfacesInChildren<Behaviour>(g), std::invalid_argument);
}

TEST_F(Framework, QueueProvidersAnswerANewListOrTheirOwn) {
  GameObject& g = GameObject::Create("g");
  auto& base = g.AddComponent<Tessel::QueueProvider>();
  // Both returned lists live until the end of this statement, so the second cannot reuse the
  // address of the first.
  EXPECT_NE(base.GetTemplates().get(), base.GetTemplates().get());
  auto& game = g.AddComponent<AdditionnalQueueProvider>();
  // This provider hands out its own member, so a change made through the result shows in
  // AddTemplateList.
  EXPECT_EQ(game.GetTemplates().get(), &game.AddTemplateList);
}
