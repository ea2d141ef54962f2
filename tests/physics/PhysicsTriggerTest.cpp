#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

constexpr int UNIT = 9;

// The bomb's range: a sphere trigger of radius 1 at the origin, and one unit's capsule (radius 0.5)
// waiting outside it on the x axis.
struct TriggerWorld : testing::Test {
  PhysicsWorld world;
  int zoneTag = 0, unitTag = 0;
  ColliderId zone, unit;

  // The trigger is added before the capsule, and the test that checks the order of several events
  // relies on that. Their radii are 1 and 0.5, so they overlap when the capsule's x is between
  // -1.5 and 1.5.
  void SetUp() override {
    ColliderDesc range = ColliderDesc::Sphere(1.0f);
    range.IsTrigger = true;
    range.User = &zoneTag;
    zone = world.AddCollider(range);
    ColliderDesc body = ColliderDesc::Capsule(0.5f, 2.0f);
    body.Layer = UNIT;
    body.Pose.Position = {-5, 0, 0};
    body.User = &unitTag;
    unit = world.AddCollider(body);
    ASSERT_TRUE(world.IsValid(zone) && world.IsValid(unit));
  }

  // The events since the last call, taken out of the world as a frame's dispatch would.
  std::vector<TriggerEvent> Step() {
    world.UpdateTriggers();
    return world.TakeTriggerEvents();
  }
  // Runs no update, so whatever it returns was queued by an earlier call itself.
  std::vector<TriggerEvent> Take() { return world.TakeTriggerEvents(); }

  // A failed ASSERT here leaves only this helper; the calling test carries on. Moving queues
  // nothing until the next step.
  void MoveUnitTo(float x) { ASSERT_TRUE(world.SetPose(unit, ColliderPose({x, 0, 0}))); }

  // A flat triangle of ground at y = 0 under the zone and the unit.
  ColliderId AddGround() {
    const std::vector<glm::vec3> vertices{{-10, 0, -10}, {10, 0, -10}, {0, 0, 10}};
    const std::vector<std::uint32_t> indices{0, 2, 1};
    return world.AddCollider(ColliderDesc::TriangleMesh(vertices, indices));
  }
};

void ExpectEvent(const TriggerEvent& event, TriggerEventType type, ColliderId trigger, ColliderId other) {
  EXPECT_EQ(event.Type, type);
  EXPECT_EQ(event.Trigger, trigger);
  EXPECT_EQ(event.Other, other);
}

}  // namespace

TEST_F(TriggerWorld, CapsuleWalkingThroughIsReportedEnteringOnceAndLeavingOnce) {
  // Steps of 0.1 from x = -4.95 to 4.95, never exactly at touching distance (|x| = 1.5).
  int enters = 0, exits = 0;
  float enteredAt = 0.0f, leftAt = 0.0f;
  for (int i = 0; i < 100; ++i) {
    // Worked out from i rather than by adding 0.1 each time, so rounding errors do not pile up
    // near the touching distance. The Enter is due at i = 35, where x = -1.45, and the Exit at i =
    // 65, where x = 1.55.
    const float x = -4.95f + 0.1f * static_cast<float>(i);
    MoveUnitTo(x);
    for (const TriggerEvent& event : Step()) {
      EXPECT_EQ(event.Trigger, zone);
      EXPECT_EQ(event.Other, unit);
      EXPECT_EQ(event.TriggerUser, &zoneTag);
      EXPECT_EQ(event.OtherUser, &unitTag);
      if (event.Type == TriggerEventType::Enter) {
        ++enters;
        enteredAt = x;
      } else {
        ++exits;
        leftAt = x;
      }
    }
  }
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
  // Touching means overlapping: a capsule near the sphere but not in contact is still outside.
  EXPECT_NEAR(enteredAt, -1.45f, 1e-3f);
  // At 1.45 the capsule still overlaps, so 1.55 is the first step outside.
  EXPECT_NEAR(leftAt, 1.55f, 1e-3f);
}

TEST_F(TriggerWorld, StandingStillInsideReportsNothingMore) {
  MoveUnitTo(0.5f);
  ASSERT_EQ(Step().size(), 1u);
  for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(Step().empty());
  // Both 0.5 and 0.6 are well within the touching distance of 1.5.
  MoveUnitTo(0.6f);
  EXPECT_TRUE(Step().empty()) << "moving inside the trigger is not an enter";
}

TEST_F(TriggerWorld, ColliderRemovedInsideIsReportedLeavingAtRemoval) {
  MoveUnitTo(0.0f);
  ASSERT_EQ(Step().size(), 1u);
  ASSERT_TRUE(world.RemoveCollider(unit));
  // Queued by the removal itself, before any further step, so it can be dispatched at once.
  const auto events = Take();
  ASSERT_EQ(events.size(), 1u);
  ExpectEvent(events[0], TriggerEventType::Exit, zone, unit);
  // The event carries the user pointers itself, because the removed collider can no longer be
  // looked up by its id.
  EXPECT_EQ(events[0].OtherUser, &unitTag);
  EXPECT_EQ(events[0].TriggerUser, &zoneTag);
  EXPECT_TRUE(Step().empty()) << "the leave is reported once";
  EXPECT_FALSE(world.IsValid(unit));
}

TEST_F(TriggerWorld, RemovalExitWaitsForTheNextDispatchWhenNotTakenAtOnce) {
  MoveUnitTo(0.0f);
  ASSERT_EQ(Step().size(), 1u);
  ASSERT_TRUE(world.RemoveCollider(unit));
  // The update inside Step runs while the removal's Exit is still queued; it must neither drop
  // that Exit nor add a second one.
  const auto events = Step();
  ASSERT_EQ(events.size(), 1u);
  ExpectEvent(events[0], TriggerEventType::Exit, zone, unit);
}

TEST_F(TriggerWorld, DisabledInsideLeavesAndReEnabledEntersAgain) {
  MoveUnitTo(0.0f);
  ASSERT_EQ(Step().size(), 1u);
  ASSERT_TRUE(world.SetEnabled(unit, false));
  auto events = Take();
  ASSERT_EQ(events.size(), 1u);
  ExpectEvent(events[0], TriggerEventType::Exit, zone, unit);
  // The overlap was ended by the disabling, so the next update finds nothing left to report.
  EXPECT_TRUE(Step().empty());
  // Counts as a success although nothing changes, and must not queue another Exit.
  EXPECT_TRUE(world.SetEnabled(unit, false)) << "disabling twice is harmless";
  EXPECT_TRUE(Take().empty());

  ASSERT_TRUE(world.SetEnabled(unit, true));
  events = Step();
  ASSERT_EQ(events.size(), 1u);
  ExpectEvent(events[0], TriggerEventType::Enter, zone, unit);
}

TEST_F(TriggerWorld, DisabledColliderMovingThroughIsNotSeen) {
  ASSERT_TRUE(world.SetEnabled(unit, false));
  // All three positions overlap the trigger, so an enabled capsule would have entered at the
  // first.
  for (float x : {-1.0f, 0.0f, 1.0f}) {
    MoveUnitTo(x);
    EXPECT_TRUE(Step().empty());
  }
  ASSERT_TRUE(world.SetEnabled(unit, true));
  // The capsule was left at x = 1, inside the touching distance of 1.5.
  ASSERT_EQ(Step().size(), 1u) << "enabled where it was moved to, inside";
}

TEST_F(TriggerWorld, RemovedOrDisabledTriggerReleasesWhatIsInside) {
  MoveUnitTo(0.0f);
  ASSERT_EQ(Step().size(), 1u);
  // The same rules hold from the trigger's side: switching it off or removing it queues an Exit
  // for the collider it held.
  ASSERT_TRUE(world.SetEnabled(zone, false));
  auto events = Take();
  ASSERT_EQ(events.size(), 1u);
  ExpectEvent(events[0], TriggerEventType::Exit, zone, unit);
  EXPECT_TRUE(Step().empty());

  ASSERT_TRUE(world.SetEnabled(zone, true));
  events = Step();
  ASSERT_EQ(events.size(), 1u);
  ExpectEvent(events[0], TriggerEventType::Enter, zone, unit);

  ASSERT_TRUE(world.RemoveCollider(zone));
  events = Take();
  ASSERT_EQ(events.size(), 1u);
  ExpectEvent(events[0], TriggerEventType::Exit, zone, unit);
  // Still filled in although the trigger itself is gone by now.
  EXPECT_EQ(events[0].TriggerUser, &zoneTag);
  EXPECT_TRUE(Step().empty());
}

TEST_F(TriggerWorld, TriggerAddedAfterARemovedOneStartsEmpty) {
  // The new trigger takes over the lists of the removed one, which held the unit and the ground.
  const ColliderId ground = AddGround();
  MoveUnitTo(0.0f);
  ASSERT_EQ(Step().size(), 2u);
  ASSERT_TRUE(world.RemoveCollider(zone));
  ASSERT_EQ(Take().size(), 2u);

  ColliderDesc range = ColliderDesc::Sphere(1.0f);
  range.IsTrigger = true;
  range.Pose.Position = {20, 5, 0};
  const ColliderId next = world.AddCollider(range);
  EXPECT_TRUE(Step().empty()) << "nothing leaves a trigger it never held";
  ASSERT_TRUE(world.SetPose(unit, ColliderPose({20, 5, 0})));
  const std::vector<TriggerEvent> arrived = Step();
  ASSERT_TRUE(world.SetPose(next, ColliderPose({0, 0.5f, 0})));
  const std::vector<TriggerEvent> moved = Step();
  ASSERT_EQ(arrived.size(), 1u);
  ASSERT_EQ(moved.size(), 2u);
  ExpectEvent(arrived[0], TriggerEventType::Enter, next, unit);
  ExpectEvent(moved[0], TriggerEventType::Exit, next, unit);
  ExpectEvent(moved[1], TriggerEventType::Enter, next, ground);
}

TEST_F(TriggerWorld, CollidersAlreadyInsideEnterAtTheFirstStep) {
  ColliderDesc inside = ColliderDesc::Box({0.2f, 0.2f, 0.2f});
  const ColliderId box = world.AddCollider(inside);
  ColliderDesc secondZone = ColliderDesc::Box({3, 3, 3});
  secondZone.IsTrigger = true;
  const ColliderId bigZone = world.AddCollider(secondZone);
  EXPECT_TRUE(Take().empty()) << "adding reports nothing by itself";

  // Every other collider counts, trigger or not and whatever its layer: the two triggers see each
  // other, the far capsule is only in the big one.
  MoveUnitTo(-3.2f);
  // Events come grouped by trigger and, within a trigger, by the other collider, both in the order
  // they were added: zone, unit, box, bigZone. The two triggers report each other, which gives two
  // events for one overlap. The capsule at x = -3.2 reaches to -2.7, past the big box's side at -3
  // but far from the sphere.
  const auto events = Step();
  ASSERT_EQ(events.size(), 5u);
  ExpectEvent(events[0], TriggerEventType::Enter, zone, box);
  ExpectEvent(events[1], TriggerEventType::Enter, zone, bigZone);
  ExpectEvent(events[2], TriggerEventType::Enter, bigZone, zone);
  ExpectEvent(events[3], TriggerEventType::Enter, bigZone, unit);
  ExpectEvent(events[4], TriggerEventType::Enter, bigZone, box);
}

TEST_F(TriggerWorld, TriggerRestingOnTheGroundMeshContainsIt) {
  const ColliderId ground = AddGround();
  ASSERT_TRUE(world.SetPose(zone, ColliderPose({0, 0.5f, 0})));
  auto events = Step();
  ASSERT_EQ(events.size(), 1u);
  ExpectEvent(events[0], TriggerEventType::Enter, zone, ground);
  ASSERT_TRUE(world.SetPose(zone, ColliderPose({0, 1.1f, 0})));
  events = Step();
  ASSERT_EQ(events.size(), 1u);
  ExpectEvent(events[0], TriggerEventType::Exit, zone, ground);
}

TEST_F(TriggerWorld, ColliderTeleportedAcrossBetweenStepsIsNotSeen) {
  MoveUnitTo(-5.0f);
  EXPECT_TRUE(Step().empty());
  // Only the poses at each step are compared, not the path between them, so something that must
  // not slip through has to be stepped while it overlaps.
  MoveUnitTo(5.0f);
  EXPECT_TRUE(Step().empty());
}

TEST_F(TriggerWorld, MovingTheTriggerOntoAColliderEntersIt) {
  // An overlap counts whichever side moved; here the capsule never leaves its starting place.
  ASSERT_TRUE(world.SetPose(zone, ColliderPose({-5, 0, 0})));
  const auto events = Step();
  ASSERT_EQ(events.size(), 1u);
  ExpectEvent(events[0], TriggerEventType::Enter, zone, unit);
}

TEST_F(TriggerWorld, ScaledTriggerReachesFurther) {
  MoveUnitTo(-2.0f);
  EXPECT_TRUE(Step().empty());
  // Radius 1 becomes 2, so the touching distance grows from 1.5 to 2.5 and now takes in the
  // capsule at 2.
  ASSERT_TRUE(world.SetPose(zone, ColliderPose({0, 0, 0}, glm::quat(1, 0, 0, 0), glm::vec3(2))));
  ASSERT_EQ(Step().size(), 1u);
}

TEST_F(TriggerWorld, ScaledColliderReachesIntoTheTrigger) {
  MoveUnitTo(-2.0f);
  EXPECT_TRUE(Step().empty());
  // Three times as wide, the capsule's side comes half a unit into the zone.
  ASSERT_TRUE(world.SetPose(unit, ColliderPose({-2, 0, 0}, glm::quat(1, 0, 0, 0), glm::vec3(3))));
  const auto events = Step();
  ASSERT_EQ(events.size(), 1u);
  ExpectEvent(events[0], TriggerEventType::Enter, zone, unit);
}

TEST_F(TriggerWorld, SlotReusedAfterRemovalIsANewCollider) {
  MoveUnitTo(0.0f);
  ASSERT_EQ(Step().size(), 1u);
  ASSERT_TRUE(world.RemoveCollider(unit));
  // Throws away the removal's Exit so that the list checked at the end holds only the new
  // collider's event.
  Take();
  ColliderDesc again = ColliderDesc::Sphere(0.5f);
  const ColliderId fresh = world.AddCollider(again);
  EXPECT_NE(fresh, unit);
  EXPECT_FALSE(world.IsValid(unit));
  EXPECT_FALSE(world.SetPose(unit, ColliderPose({1, 1, 1}))) << "a stale id reaches nothing";
  EXPECT_FALSE(world.RemoveCollider(unit));
  // The new sphere is still at the origin, so the call with the old id did not move it.
  EXPECT_EQ(world.Pose(fresh)->Position, glm::vec3(0));
  // The new collider overlaps the same trigger as the old one did, yet must get an Enter of its
  // own.
  const auto events = Step();
  ASSERT_EQ(events.size(), 1u);
  ExpectEvent(events[0], TriggerEventType::Enter, zone, fresh);
}

TEST_F(TriggerWorld, HandlerRemovingTheEnteringColliderGetsItsExitAtTheNextTake) {
  // The wall killer's case: an Enter handler removes the collider that entered.
  MoveUnitTo(0.0f);
  // Called directly instead of through Step, because TriggerEvents looks at the queue without
  // emptying it.
  world.UpdateTriggers();
  ASSERT_EQ(world.TriggerEvents().size(), 1u);
  EXPECT_EQ(world.TriggerEvents()[0].Type, TriggerEventType::Enter);
  // The queue is taken before the handler runs, so the Exit caused by the removal goes into the
  // world's queue for the next take and does not join the events being walked through.
  for (const TriggerEvent& event : world.TakeTriggerEvents()) {
    if (event.Type == TriggerEventType::Enter) {
      ASSERT_TRUE(world.RemoveCollider(event.Other));
    }
  }
  const auto events = Take();
  ASSERT_EQ(events.size(), 1u);
  ExpectEvent(events[0], TriggerEventType::Exit, zone, unit);
  EXPECT_TRUE(Step().empty());
}

TEST_F(TriggerWorld, ClearedEventsAreGone) {
  MoveUnitTo(0.0f);
  world.UpdateTriggers();
  ASSERT_EQ(world.TriggerEvents().size(), 1u);
  world.ClearTriggerEvents();
  EXPECT_TRUE(world.TriggerEvents().empty());
  // The capsule is still inside, so a second Enter here would mean that clearing had also wiped
  // the known overlaps.
  EXPECT_TRUE(Step().empty()) << "clearing forgets the events, not who is inside";
}

namespace {

// A battle around the bomb played in one world: a sphere range and a box killer zone on the ground,
// units walking through them, one disabled and enabled again, one removed and its slot taken by a
// newcomer, the zones moved. `bystanders` colliders far above join first, or at step `joinAt` when
// it is given. The events are told by their user tags, which do not depend on the ids the
// bystanders take.
std::vector<std::tuple<TriggerEventType, const void*, const void*>> PlayAroundTheBomb(int bystanders, int joinAt = -1) {
  PhysicsWorld world;
  static int tags[16];
  const auto addBystanders = [&] {
    for (int i = 0; i < bystanders; ++i) {
      ColliderDesc far = ColliderDesc::Capsule(0.5f, 2.0f);
      far.Pose.Position = {static_cast<float>(i % 40) * 2.0f, 500.0f, static_cast<float>(i / 40) * 2.0f};
      world.AddCollider(far);
    }
  };
  if (joinAt < 0) addBystanders();
  const std::vector<glm::vec3> vertices{{-20, 0, -20}, {20, 0, -20}, {0, 0, 20}};
  const std::vector<std::uint32_t> indices{0, 2, 1};
  ColliderDesc ground = ColliderDesc::TriangleMesh(vertices, indices);
  ground.User = &tags[0];
  world.AddCollider(ground);
  ColliderDesc range = ColliderDesc::Sphere(3.0f);
  range.IsTrigger = true;
  range.User = &tags[1];
  const ColliderId rangeId = world.AddCollider(range);
  ColliderDesc killer = ColliderDesc::Box({1.5f, 1.0f, 1.5f});
  killer.IsTrigger = true;
  killer.Pose.Position = {0, 1, 0};
  killer.User = &tags[2];
  const ColliderId killerId = world.AddCollider(killer);
  std::vector<ColliderId> units;
  for (int u = 0; u < 6; ++u) {
    ColliderDesc body = ColliderDesc::Capsule(0.5f, 2.0f);
    body.Pose.Position = {-8.0f + 0.7f * static_cast<float>(u), 1.0f, 0.4f * static_cast<float>(u) - 1.0f};
    body.User = &tags[3 + u];
    units.push_back(world.AddCollider(body));
  }

  std::vector<std::tuple<TriggerEventType, const void*, const void*>> told;
  for (int step = 0; step < 120; ++step) {
    if (step == joinAt) addBystanders();
    for (std::size_t u = 0; u < units.size(); ++u) {
      const float x = -8.0f + 0.7f * static_cast<float>(u) + 0.13f * static_cast<float>(step);
      world.SetPose(units[u], ColliderPose({x, 1.0f, 0.4f * static_cast<float>(u) - 1.0f}));
    }
    if (step == 40) world.SetEnabled(units[2], false);
    if (step == 55) world.SetEnabled(units[2], true);
    if (step == 70) {
      world.RemoveCollider(units[4]);
      ColliderDesc newcomer = ColliderDesc::Sphere(0.6f);
      newcomer.User = &tags[10];
      units[4] = world.AddCollider(newcomer);
    }
    if (step >= 80) {
      const float z = 0.1f * static_cast<float>(step - 80);
      world.SetPose(rangeId, ColliderPose({0, 0, z}));
      world.SetPose(killerId, ColliderPose({0, 1, -z}));
    }
    world.UpdateTriggers();
    for (const TriggerEvent& e : world.TakeTriggerEvents()) told.emplace_back(e.Type, e.TriggerUser, e.OtherUser);
  }
  return told;
}

}  // namespace

TEST(TriggerSearch, AFewCollidersOrAThousandGiveTheSameEventsInTheSameOrder) {
  const auto few = PlayAroundTheBomb(0);
  EXPECT_GT(few.size(), 20u) << "the play crosses both zones";
  EXPECT_EQ(few, PlayAroundTheBomb(300));
  EXPECT_EQ(few, PlayAroundTheBomb(1000));
  // The world outgrows the search box by box after the units have moved in it: the broadphase's tree
  // must know where they are now.
  EXPECT_EQ(few, PlayAroundTheBomb(1000, 30));
}
