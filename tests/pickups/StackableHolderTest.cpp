/*
 * Exercises a holder that collects items into a vertical stack: an item flies detached in world
 * space, then lands as a child of the holder's anchor, exactly on its slot. The fixture adds
 * checks for a landed item and a ready-made stack to the pickup scene. A test loads a scene,
 * collects, steps enough frames for the flights to end, then compares placement, stack order and
 * recorded pulses. Collecting, refusing, removing, destroying mid-stack and losing the holder
 * mid-flight are covered.
 */
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "tests/pickups/PickupScene.h"

using namespace engine;
using namespace quorvel;

namespace {

class Stacks : public testing_support::PickupScene {
 protected:
  // Local to the anchor, with slots 0.3 apart from the bottom up: slot 2 is at y 0.6.
  static glm::vec3 Slot(int i) { return {0.0f, 0.3f * static_cast<float>(i), 0.0f}; }
  bool TriggerOn(const std::string& item) { return Object(item).GetComponent<Collider>()->enabled(); }
  // Whether the item lies stacked in slot i of the holder: under its anchor, exactly on the slot,
  // aligned with the holder, no longer flying.
  void ExpectStacked(const std::string& item, const std::string& holder, int i) {
    SCOPED_TRACE(item + " in slot " + std::to_string(i) + " of " + holder);
    Transform& t = Object(item).transform();
    EXPECT_EQ(t.Parent(), &Anchor(holder));
    // Compared exactly, because landing has to set the slot itself and not merely come close to
    // it.
    EXPECT_EQ(t.LocalPosition(), Slot(i));
    EXPECT_EQ(t.LocalRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(ItemOf(item).currentHolder(), nullptr);
  }
  // A holder "H" that takes both types, with the items collected and landed, bottom first.
  void StackOnH(const std::vector<std::string>& types) {
    std::vector<std::string> objects{Holder("H", {0, 0, 0}, R"("INGOT", "OTHER")")};
    for (size_t i = 0; i < types.size(); ++i)
      objects.push_back(Item("S" + std::to_string(i), {static_cast<float>(i) + 1, 0, 2}, types[i]));
    Load(objects);
    for (size_t i = 0; i < types.size(); ++i) HolderOf("H").Collect(ItemOf("S" + std::to_string(i)));
    // Thirty frames let the flights end, so callers start from a stack at rest.
    Frames(30);
    // Reads off the pulses that collecting caused, so that a later check for none sees just what
    // the test did afterwards.
    Pulses();
  }
};

}  // namespace

TEST_F(Stacks, CollectedItemsFlyToTheNextSlotsFollowTheHolderAndSnapOnArrival) {
  Load({Holder("H", {0, 0, 0}, R"("INGOT", "OTHER")"), Item("A", {3, 0, 0}), Item("B", {-2, 0, 1}, "OTHER"),
        R"({"name": "Shelf", "position": [0, 0, 4], "rotation": [0, 90, 0], "scale": [2, 2, 2],
            "children": [)" +
            Item("C", {1, 0, 0}) + "]}"});
  Frames(1);
  // C is nested in the shelf's JSON, so it is entered in Named by hand for the lookups by name
  // below.
  GameObject& c = *Object("Shelf").Child(0);
  Named["C"] = &c;
  // Taken before Collect, which detaches C from a parent that is moved, turned and scaled by 2.
  const glm::vec3 cWorld = c.transform().Position();
  const glm::quat cRotation = c.transform().Rotation();

  StackableHolder& h = HolderOf("H");
  int i = 0;
  for (const char* name : {"A", "B", "C"}) {
    SCOPED_TRACE(name);
    h.Collect(ItemOf(name));
    // The destination is the slot of the item collected last, so it climbs one slot per call: y 0,
    // 0.3, 0.6.
    EXPECT_EQ(h.GetLocalHolderDestination(), Slot(i++));
    EXPECT_EQ(ItemOf(name).currentHolder(), &h);
    EXPECT_FALSE(TriggerOn(name)) << "a carried item triggers nothing";
    EXPECT_EQ(Object(name).transform().Parent(), nullptr);
  }
  EXPECT_EQ(StackOf("H"), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(Pulses(), Lights(3));
  // Leaving the shelf kept C's world placement, scale included.
  EXPECT_LT(glm::distance(c.transform().Position(), cWorld), 1e-5f);
  EXPECT_LT(glm::distance(c.transform().LossyScale(), glm::vec3(2)), 1e-5f);
  // The absolute value is needed because a quaternion and its negative are the same rotation.
  EXPECT_GT(std::abs(glm::dot(c.transform().Rotation(), cRotation)), 1 - 1e-5f) << "the rotation snaps only on arrival";

  // Two frames leave the items under way, so the move below changes the target in mid-flight.
  Frames(2);
  Object("H").transform().SetPosition({5, 0, -3});  // the items follow the moving holder
  Frames(30);
  i = 0;
  for (const char* name : {"A", "B", "C"}) {
    ExpectStacked(name, "H", i);
    // The anchor sits 1 above the holder, so B in slot 1 ends at y 1 + 0.3 = 1.3 in the world.
    EXPECT_LT(glm::distance(Object(name).transform().Position(), glm::vec3(5, 1 + 0.3f * i, -3)), 1e-5f);
    EXPECT_FALSE(TriggerOn(name)) << "stacked items keep their trigger off";
    ++i;
  }
}

// At 1/60 s a frame covers a quarter of the way left. From 0.3 the first frame leaves 0.225, which
// is inside the reach of 0.25, so the second frame lands it. A frame of 0.1 s covers the whole way
// and no more, yet the item still counts as flying until the next frame finds it within reach.
TEST_F(Stacks, AnItemLandsOnceWithinAQuarterOfItsSlotAndLongFramesDoNotOvershoot) {
  struct Case {
    const char* name;
    float offset;         // start distance from the slot
    double frame;         // frame duration
    float firstFrameGap;  // distance left after the first frame, when it is still flying
    int framesToLand;
  } cases[] = {
      {"already within reach", 0.2f, 1.0 / 60, 0, 1},
      {"just outside", 0.3f, 1.0 / 60, 0.3f * 0.75f, 2},
      {"a long frame covers the whole way", 2.0f, 0.1, 0, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The item starts at the anchor's height, so the offset along x is its whole distance to slot
    // 0 at (0, 1, 0).
    Load({Holder("H", {0, 0, 0}, R"("INGOT")"), Item("A", {k.offset, 1, 0})});
    Frames(1);
    HolderOf("H").Collect(ItemOf("A"));
    for (int f = 1; f <= k.framesToLand; ++f) {
      Runtime->Step(k.frame);
      if (f < k.framesToLand) {
        EXPECT_EQ(ItemOf("A").currentHolder(), &HolderOf("H")) << "frame " << f;
        EXPECT_NEAR(glm::distance(Object("A").transform().Position(), glm::vec3(0, 1, 0)), k.firstFrameGap, 1e-5f);
      }
    }
    ExpectStacked("A", "H", 0);
  }
}

// Both ways of collecting are refused: a single loose item, and a transfer of one type out of
// another holder. A refusal must leave no trace: O keeps its trigger and place, P stays stacked on
// G, and nothing pulses.
TEST_F(Stacks, HolderLeavesItemsOfTypesItDoesNotAcceptAlone) {
  Load({Holder("H", {0, 0, 0}, R"("INGOT")"), Holder("G", {4, 0, 0}, R"("INGOT", "OTHER")"),
        Item("O", {2, 0, 2}, "OTHER"), Item("P", {3, 0, 2}, "OTHER")});
  Frames(1);
  HolderOf("G").Collect(ItemOf("P"));
  // P has to be at rest on G before the transfer is tried, and its own pulses read off.
  Frames(30);
  Pulses();

  HolderOf("H").Collect(ItemOf("O"));
  HolderOf("H").Collect(HolderOf("G"), StackableType::OTHER);
  Frames(10);
  EXPECT_TRUE(StackOf("H").empty());
  EXPECT_EQ(ItemOf("O").currentHolder(), nullptr);
  EXPECT_TRUE(TriggerOn("O"));
  EXPECT_EQ(Object("O").transform().Position(), glm::vec3(2, 0, 2));
  EXPECT_EQ(StackOf("G"), (std::vector<std::string>{"P"}));
  ExpectStacked("P", "G", 0);
  EXPECT_TRUE(Pulses().empty());
}

// The search runs from the top down. With INGOT, INGOT, OTHER, removing an INGOT takes index 1,
// and S2 drops from slot 2 to slot 1.
TEST_F(Stacks, RemovingTakesTheTopMostItemOfTheTypeAndTheItemsAboveDropBySlot) {
  struct Case {
    std::vector<std::string> stack;
    StackableType removed;
    std::optional<int> taken;            // index in the stack, or none
    std::vector<std::string> remaining;  // bottom first, each in its slot
  } cases[] = {
      {{"INGOT", "OTHER", "INGOT"}, StackableType::INGOT, 2, {"S0", "S1"}},
      {{"INGOT", "INGOT", "OTHER"}, StackableType::INGOT, 1, {"S0", "S2"}},
      {{"OTHER", "INGOT"}, StackableType::OTHER, 0, {"S1"}},
      {{"OTHER"}, StackableType::INGOT, std::nullopt, {"S0"}},
      {{}, StackableType::INGOT, std::nullopt, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::PrintToString(k.stack) + " less " + std::string(EnumName(k.removed)));
    StackOnH(k.stack);
    Stackable* taken = HolderOf("H").RemoveStackable(k.removed);
    if (k.taken) {
      const std::string name = "S" + std::to_string(*k.taken);
      EXPECT_EQ(taken, &ItemOf(name));
      // The taken item stays parented to the anchor at its old slot, so it may share that place
      // with the one that dropped into it; moving it away is up to the caller.
      ExpectStacked(name, "H", *k.taken);  // removal alone leaves the item where it is
    } else {
      EXPECT_EQ(taken, nullptr);
    }
    EXPECT_EQ(StackOf("H"), k.remaining);
    for (size_t i = 0; i < k.remaining.size(); ++i) ExpectStacked(k.remaining[i], "H", static_cast<int>(i));
    EXPECT_TRUE(Pulses().empty());
  }
}

TEST_F(Stacks, ItemsInFlightKeepTheirPathWhenTheStackClosesUpAndLandInTheirNewSlot) {
  Load({Holder("H", {0, 0, 0}, R"("INGOT", "OTHER")"), Item("O", {0, 1, 0}, "OTHER"), Item("A", {0, 0, 8}),
        Item("B", {0, 0, 9})});
  Frames(1);
  StackableHolder& h = HolderOf("H");
  // O starts exactly on slot 0, so a single frame lands it while A is still to be collected.
  h.Collect(ItemOf("O"));
  Frames(1);
  h.Collect(ItemOf("A"));
  Frames(1);
  const glm::vec3 flying = Object("A").transform().Position();
  // Guards the test itself: A must still be far from slot 1, at y 1.3, or the checks below would
  // prove nothing about flight.
  ASSERT_GT(glm::distance(flying, glm::vec3(0, 1.3f, 0)), 1.0f);

  EXPECT_EQ(h.RemoveStackable(StackableType::OTHER), &ItemOf("O"));
  // A has no parent in flight, so writing slot 0 to its local position would throw it to the
  // world's origin.
  EXPECT_EQ(Object("A").transform().Position(), flying) << "a flying item is not placed by its local position";
  h.Collect(ItemOf("B"));
  Frames(40);
  ExpectStacked("A", "H", 0);
  ExpectStacked("B", "H", 1);
}

TEST_F(Stacks, DestroyedItemsLeaveTheStackWhenItClosesUp) {
  StackOnH({"INGOT", "INGOT", "INGOT"});
  Destroy(&Object("S1"));
  Frames(1);
  // No OTHER is in the stack, so nothing is taken, yet after the call the destroyed S1 is out of
  // the list and S2 has moved down to slot 1.
  EXPECT_EQ(HolderOf("H").RemoveStackable(StackableType::OTHER), nullptr);
  EXPECT_EQ(StackOf("H"), (std::vector<std::string>{"S0", "S2"}));
  ExpectStacked("S2", "H", 1);
  EXPECT_EQ(HolderOf("H").RemoveStackable(StackableType::INGOT), &ItemOf("S2"));
}

TEST_F(Stacks, AFlightWithoutItsHolderOrAnchorStopsWhereItIs) {
  // The second name is the anchor alone, which leaves the holder itself in the scene.
  for (const char* gone : {"H", "H/Stack"}) {
    SCOPED_TRACE(gone);
    Load({Holder("H", {0, 0, 0}, R"("INGOT")"), Item("A", {0, 0, 6})});
    Frames(1);
    HolderOf("H").Collect(ItemOf("A"));
    Destroy(SceneManager::GetActiveScene().Find(gone));
    Frames(1);  // gone at the end of this frame
    // Read after the frame in which the object goes, since A may still have moved during it.
    const glm::vec3 at = Object("A").transform().Position();
    Frames(30);
    EXPECT_EQ(Object("A").transform().Position(), at);
    EXPECT_EQ(Object("A").transform().Parent(), nullptr);
    EXPECT_FALSE(TriggerOn("A"));
  }
}
