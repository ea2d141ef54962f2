#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/runtime/Time.h"
#include "tests/pickups/PickupScene.h"

using namespace engine;
using namespace quorvel;

namespace {

// A giver "G" with ingots I0..I(n-1) stacked bottom first, and a taker "T" that accepts `takes`.
class HandOver : public testing_support::PickupScene {
 protected:
  void StackOnGiver(int ingots, const std::string& takes = R"("INGOT")", bool land = true) {
    std::vector<std::string> objects{Holder("G", {0, 0, 0}, R"("INGOT", "OTHER")"), Holder("T", {2, 0, 0}, takes)};
    for (int i = 0; i < ingots; ++i) objects.push_back(Item("I" + std::to_string(i), {-1, 0, 1.0f + i}));
    Load(objects);
    for (int i = 0; i < ingots; ++i) HolderOf("G").Collect(ItemOf("I" + std::to_string(i)));
    if (land) Frames(40);
    Pulses();
  }
  void Take() { HolderOf("T").Collect(HolderOf("G"), StackableType::INGOT); }
};

}  // namespace

TEST_F(HandOver, CallsEveryFrameMoveOneItemPerDelayFromTheGiversTopToTheTakersTop) {
  // The first hand-over needs no wait, even at game time 0 and while the items still fly to the giver.
  StackOnGiver(5, R"("INGOT")", false);
  ASSERT_EQ(Time::Now(), 0.0f);
  Take();
  EXPECT_EQ(StackOf("T"), (std::vector<std::string>{"I4"}));

  // At 60 frames a second the 0.075 s delay lets one through every fifth frame.
  std::vector<int> movedAt;
  for (int frame = 1; frame <= 30; ++frame) {
    const size_t before = StackOf("T").size();
    Frames(1);
    Take();
    if (StackOf("T").size() > before) movedAt.push_back(frame);
  }
  EXPECT_EQ(movedAt, (std::vector<int>{5, 10, 15, 20}));
  EXPECT_EQ(StackOf("T"), (std::vector<std::string>{"I4", "I3", "I2", "I1", "I0"}));
  EXPECT_TRUE(StackOf("G").empty());
  // Two light pulses a hand-over: the taker's collect and the hand-over's own.
  EXPECT_EQ(Pulses(), Lights(2 * 5));
  Frames(40);
  for (int i = 0; i < 5; ++i) {
    const std::string name = "I" + std::to_string(4 - i);
    EXPECT_EQ(Object(name).transform().Parent(), &Anchor("T")) << name;
    EXPECT_EQ(Object(name).transform().LocalPosition(), glm::vec3(0, 0.3f * i, 0)) << name;
  }
}

TEST_F(HandOver, TwoCallsMoveTwoItemsOnlyWhenTheDelayLiesBetweenThem) {
  struct Case {
    double gap;
    size_t moved;
  } cases[] = {{0.05, 1}, {0.07, 1}, {0.08, 2}, {0.1, 2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.gap);
    StackOnGiver(3);
    Take();
    Runtime->Step(k.gap);
    Take();
    EXPECT_EQ(StackOf("T").size(), k.moved);
    EXPECT_EQ(StackOf("G").size(), 3 - k.moved);
  }
}

TEST_F(HandOver, CallsThatMoveNothingLeaveTheNextHandOverFree) {
  // A call on an empty giver starts no wait: an item that turns up a frame later is taken at once.
  Load({Holder("G", {0, 0, 0}, R"("INGOT")"), Holder("T", {2, 0, 0}, R"("INGOT")"), Item("I0", {-1, 0, 1})});
  Frames(1);
  Take();
  EXPECT_TRUE(Pulses().empty());
  HolderOf("G").Collect(ItemOf("I0"));
  Frames(1);
  Take();
  EXPECT_EQ(StackOf("T"), (std::vector<std::string>{"I0"}));

  // A taker that does not accept the type takes nothing and gives no pulse.
  StackOnGiver(2, R"("OTHER")");
  Take();
  EXPECT_TRUE(StackOf("T").empty());
  EXPECT_EQ(StackOf("G").size(), 2u);
  EXPECT_TRUE(Pulses().empty());
}
