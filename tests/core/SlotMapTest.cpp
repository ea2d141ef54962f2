/*
 * Exercises SlotMap, which hands out slot indices and pairs each with a generation, so that a
 * handle kept past a free stops matching. The tests fill slots through Insert or InsertAt, free
 * them with Erase, and then ask Find, Contains and GenerationAt what became of the older handles.
 * A handle matches only while its slot is live and the generation is the one the slot had when it
 * was filled.
 */
#include "engine/core/SlotMap.h"

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using engine::SlotMap;

namespace {

struct Key {
  std::uint32_t Index;
  std::uint32_t Generation;
};

template <class T, class G>
Key Add(SlotMap<T, G>& map, T value) {
  // Insert yields only an index, so the generation is read from the slot while this value occupies
  // it; the pair then stands for this value alone.
  const std::uint32_t index = map.Insert();
  map[index] = value;
  return {index, map.GenerationAt(index)};
}

}  // namespace

TEST(SlotMap, AFreedSlotIsGivenOutFirstWithANewGenerationAndADefaultValue) {
  SlotMap<std::string> map;
  const Key a = Add(map, std::string("a"));
  const Key b = Add(map, std::string("b"));
  const Key c = Add(map, std::string("c"));
  map.Erase(a.Index);
  // Freed in the order a, c, so c is on top of the free list and comes back before a.
  map.Erase(c.Index);

  // The most recently freed slot comes back first, then the one before it; no new slot is made.
  const std::uint32_t first = map.Insert();
  const std::uint32_t second = map.Insert();
  EXPECT_EQ(first, c.Index);
  EXPECT_EQ(second, a.Index);
  EXPECT_EQ(map.SlotCount(), 3u);
  EXPECT_EQ(map.LiveCount(), 3u);
  EXPECT_EQ(map[first], "") << "a freed slot holds a default value";

  EXPECT_EQ(map.Find(a.Index, a.Generation), nullptr) << "the old handle names the old value only";
  EXPECT_EQ(map.Find(c.Index, c.Generation), nullptr);
  EXPECT_NE(map.GenerationAt(first), c.Generation);
  ASSERT_NE(map.Find(b.Index, b.Generation), nullptr);
  EXPECT_EQ(*map.Find(b.Index, b.Generation), "b");
  EXPECT_TRUE(map.Contains(first, map.GenerationAt(first)));
}

TEST(SlotMap, NoHandleMatchesAFreeSlotAnAbsentSlotOrGenerationZero) {
  // The argument reserves one slot, index 0, so the first Insert gives 1.
  SlotMap<int> map(1);
  EXPECT_EQ(map.Insert(), 1u) << "reserved slots are never given out";
  const Key key{1, map.GenerationAt(1)};
  EXPECT_EQ(key.Generation, 1u);
  // In turn: the reserved slot with two generations, a live slot with generation 0, the index just
  // past the last slot, and one far past it.
  for (const Key probe : {Key{0, 0}, Key{0, 1}, Key{1, 0}, Key{2, 1}, Key{99, 1}})
    EXPECT_FALSE(map.Contains(probe.Index, probe.Generation)) << probe.Index << "/" << probe.Generation;
  map.Erase(key.Index);
  EXPECT_FALSE(map.Contains(1, map.GenerationAt(1))) << "a free slot matches not even its next generation";
  EXPECT_EQ(map.LiveCount(), 0u);
}

// A narrow counter reaches its wrap in a few hundred frees; handles keep 32 bits with the same rule.
TEST(SlotMap, AfterTheGenerationWrapsAStaleHandleIsRefusedAndZeroIsSkipped) {
  using Gen = std::uint8_t;
  SlotMap<int, Gen> map;
  std::uint32_t index = map.Insert();
  std::set<Gen> seen{map.GenerationAt(index)};
  Gen last = map.GenerationAt(index);
  // One round moves the generation on by one and a cycle has 255 values, so 600 rounds wrap twice.
  for (int round = 0; round < 600; ++round) {
    map.Erase(index);
    EXPECT_FALSE(map.Contains(index, last)) << "round " << round;
    index = map.Insert();
    // With one slot that is freed each round, Insert has to return it; a new slot would start its
    // own count and prove nothing.
    ASSERT_EQ(index, 0u);
    const Gen now = map.GenerationAt(index);
    EXPECT_NE(now, 0) << "round " << round;
    EXPECT_NE(now, last);
    EXPECT_FALSE(map.Contains(index, last)) << "the handle from before the free is refused, round " << round;
    EXPECT_TRUE(map.Contains(index, now));
    if (last == std::numeric_limits<Gen>::max()) {
      EXPECT_EQ(now, 1) << "the counter comes back to 1";
    }
    seen.insert(now);
    last = now;
  }
  EXPECT_EQ(seen.size(), 255u) << "every generation but 0 is used";
  // The 32-bit wrap is asked of NextGeneration directly, as reaching it by frees would take over
  // four billion rounds.
  EXPECT_EQ(SlotMap<int>::NextGeneration(std::numeric_limits<std::uint32_t>::max()), 1u);
}

TEST(SlotMap, HandlesAndValuesSurviveGrowthAndSlotsFilledAtChosenIndices) {
  SlotMap<int> map;
  std::vector<Key> keys;
  for (int i = 0; i < 1000; ++i) keys.push_back(Add(map, i));
  for (int i = 0; i < 1000; i += 2) map.Erase(keys[static_cast<std::size_t>(i)].Index);
  for (int i = 1; i < 1000; i += 2) {
    const int* value = map.Find(keys[static_cast<std::size_t>(i)].Index, keys[static_cast<std::size_t>(i)].Generation);
    ASSERT_NE(value, nullptr) << i;
    EXPECT_EQ(*value, i);
  }
  EXPECT_EQ(map.LiveCount(), 500u);

  // A slot chosen past the end grows the table; the slots skipped on the way are free for Insert,
  // and a chosen free slot is not given out again.
  SlotMap<int> chosen;
  chosen.InsertAt(3);
  EXPECT_EQ(chosen.SlotCount(), 4u);
  chosen.InsertAt(1);
  std::set<std::uint32_t> given{chosen.Insert(), chosen.Insert()};
  EXPECT_EQ(given, (std::set<std::uint32_t>{0, 2}));
  // Slots 0 to 3 are all taken now, so the table has to grow.
  EXPECT_EQ(chosen.Insert(), 4u);
  EXPECT_EQ(chosen.LiveCount(), 5u);
  chosen.Erase(1);
  chosen.InsertAt(1);
  EXPECT_EQ(chosen.GenerationAt(1), 2u);
  EXPECT_EQ(chosen.Insert(), 5u) << "slot 1 was taken back by InsertAt, not left on the free list";
}
