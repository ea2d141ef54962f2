#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "tests/physics/ColliderScene.h"

using namespace engine;
using Journal = std::vector<std::string>;

namespace {

// Walks along +z in its Update, as a unit does.
class Walker : public Behaviour {
 public:
  float speed = 6.0f;  // world units per second: 0.1 per frame
  void Update() override { transform().SetPosition(transform().Position() + glm::vec3(0, 0, speed / 60.0f)); }
};

// Runs a test's action when its object's trigger (or collider) is entered.
class OnEnter : public Behaviour {
 public:
  std::function<void(Collider&)> action;
  void OnTriggerEnter(Collider& other) override {
    if (action) action(other);
  }
};

class ColliderTrigger : public testing_support::ColliderScene {};

}  // namespace

TEST_F(ColliderTrigger, UnitWalkingThroughAZoneEntersOnceAndLeavesOnceOnBothSides) {
  Zone("Bomb", {0, 0, 0}, 1.5f);
  GameObject& unit = Unit("Unit", {0, 0, -5});
  unit.AddComponent<Walker>();

  float enteredAt = 0, leftAt = 0;
  Journal all;
  for (int frame = 0; frame < 120; ++frame) {
    const float z = unit.transform().Position().z;  // where the physics step of this frame sees it
    Frames(1);
    Journal j = TakeJournal();
    if (j == Journal{"Bomb.Enter.Unit", "Unit.Enter.Bomb"}) enteredAt = z;
    if (j == Journal{"Bomb.Exit.Unit", "Unit.Exit.Bomb"}) leftAt = z;
    all.insert(all.end(), j.begin(), j.end());
  }
  EXPECT_EQ(all, (Journal{"Bomb.Enter.Unit", "Unit.Enter.Bomb", "Bomb.Exit.Unit", "Unit.Exit.Bomb"}));
  // The capsule's lower sphere (centre 0.4 up, radius 0.4) first reaches the 1.5 sphere at
  // |z| = sqrt(1.9^2 - 0.4^2) = 1.857; the walk samples it every 0.1.
  EXPECT_GT(enteredAt, -1.86f);
  EXPECT_LT(enteredAt, -1.75f);
  EXPECT_GT(leftAt, 1.85f);
  EXPECT_LT(leftAt, 1.96f);
}

TEST_F(ColliderTrigger, UnitThatStopsPlayingInsideAZoneIsReportedLeavingOnce) {
  struct Case {
    const char* name;
    std::function<void(GameObject&)> stop;
    Journal expected;
  } cases[] = {
      {"destroyed", [](GameObject& g) { Destroy(&g); }, {"Bomb.Exit.Unit"}},
      {"deactivated", [](GameObject& g) { g.SetActive(false); }, {"Bomb.Exit.Unit"}},
      {"collider disabled",
       [](GameObject& g) { g.GetComponent<Collider>()->SetEnabled(false); },
       {"Bomb.Exit.Unit", "Unit.Exit.Bomb"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ref<GameObject> bomb = Zone("Bomb", {0, 0, 0}, 1.5f);
    const Ref<GameObject> unit = Unit("Unit", {0, 0, 0.5f});
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Journal{"Bomb.Enter.Unit", "Unit.Enter.Bomb"}));
    c.stop(*unit);
    Frames(3);
    // The journal reads the leaving unit's name: it is still alive when its exit is dispatched.
    EXPECT_EQ(TakeJournal(), c.expected);
    Destroy(bomb);
    Destroy(unit);
    Frames(1);
    TakeJournal();
  }
}

TEST_F(ColliderTrigger, ZoneThatStopsPlayingTellsTheUnitsInsideTheyLeft) {
  GameObject& bomb = Zone("Bomb", {0, 0, 0}, 1.5f);
  Unit("A", {0, 0, 1});
  Unit("B", {0, 0, -1});
  Unit("Outside", {0, 0, 6});
  Frames(1);
  TakeJournal();
  Destroy(&bomb);
  Frames(1);
  EXPECT_EQ(TakeJournal(), (Journal{"A.Exit.Bomb", "B.Exit.Bomb"}));
}

TEST_F(ColliderTrigger, HandlerMayDestroyTheUnitThatEntered) {
  GameObject& killer = Zone("Killer", {0, 0, 0}, 1.5f);
  killer.AddComponent<OnEnter>().action = [](Collider& other) { Destroy(other.gameObject()); };
  Unit("A", {0, 0, 1});
  Unit("B", {0, 0, -1});
  Frames(1);
  // Destroyed units hear nothing more; the zone hears them enter and, at the end of the frame,
  // leave.
  EXPECT_EQ(TakeJournal(), (Journal{"Killer.Enter.A", "Killer.Enter.B", "Killer.Exit.A", "Killer.Exit.B"}));
  Frames(2);
  EXPECT_TRUE(TakeJournal().empty());
  EXPECT_EQ(Runtime->Service<PhysicsSystem>().ColliderCount(), 1u);
}

TEST_F(ColliderTrigger, HandlerMayTakeCollidersOutOfPlay) {
  // A stackable's pick-up turns its own trigger off; the events it causes come after the enter.
  GameObject& item = Zone("Item", {0, 0, 0}, 0.5f);
  item.AddComponent<OnEnter>().action = [&item](Collider&) { item.GetComponent<Collider>()->SetEnabled(false); };
  GameObject& holder = Unit("Holder", {0, 0, 0.5f});
  Frames(1);
  EXPECT_EQ(TakeJournal(), (Journal{"Item.Enter.Holder", "Holder.Enter.Item", "Item.Exit.Holder", "Holder.Exit.Item"}));

  // A zone that deactivates the unit that entered it and then the zone itself.
  GameObject& trap = Zone("Trap", {10, 0, 0}, 1.5f);
  trap.AddComponent<OnEnter>().action = [&trap](Collider& other) {
    other.gameObject()->SetActive(false);
    trap.SetActive(false);
  };
  holder.transform().SetPosition({10, 0, 0});
  Frames(2);
  EXPECT_EQ(TakeJournal(), (Journal{"Trap.Enter.Holder"}));
  EXPECT_FALSE(trap.activeSelf());
}

TEST_F(ColliderTrigger, TwoTouchingZonesAreOnePair) {
  Zone("Range", {0, 0, 0}, 1.5f);
  Zone("Killer", {0, 0, 1}, 1.0f);
  Frames(2);
  EXPECT_EQ(TakeJournal(), (Journal{"Range.Enter.Killer", "Killer.Enter.Range"}));
}

TEST_F(ColliderTrigger, ResizedZoneIsRebuiltAtTheNextStep) {
  GameObject& bomb = Zone("Bomb", {0, 0, 0}, 1.0f);
  Unit("Unit", {0, 0, 2.5f});
  Frames(1);
  EXPECT_TRUE(TakeJournal().empty());
  bomb.GetComponent<SphereCollider>()->Radius = 3.0f;
  Frames(1);
  EXPECT_EQ(TakeJournal(), (Journal{"Bomb.Enter.Unit", "Unit.Enter.Bomb"}));
}
