// The pool that Bullet's memory comes from: freed blocks come back for the next request of their
// size, every block is aligned as asked and holds what was asked, and what a size class keeps is
// capped.
#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BlockPool.h"

using namespace engine;

namespace {

bool AlignedTo(const void* p, std::size_t alignment) { return reinterpret_cast<std::uintptr_t>(p) % alignment == 0; }

TEST(BlockPool, HandsAFreedBlockOutAgainForASizeOfItsClass) {
  BlockPool pool;
  void* first = pool.Allocate(200);
  void* other = pool.Allocate(40);
  pool.Free(first);
  EXPECT_EQ(pool.KeptBytes(), BlockPool::ClassBytes(200));
  EXPECT_EQ(pool.Allocate(BlockPool::ClassBytes(200)), first);
  EXPECT_EQ(pool.KeptBytes(), 0u);
  pool.Free(first);
  pool.Free(other);
  void* larger = pool.Allocate(200 + BlockPool::ClassBytes(200));
  EXPECT_NE(larger, first) << "a larger size is another class";
  pool.Free(larger);
}

TEST(BlockPool, BlocksAreAlignedAndHoldTheirSizeFromTheHeapOrTheFreeList) {
  struct Case {
    std::size_t size, alignment;
  };
  const Case cases[] = {{0, 1},    {1, 16},     {16, 16},    {17, 8},  {512, 16},
                        {513, 16}, {65536, 16}, {65537, 16}, {24, 64}, {3000, 128}};
  BlockPool pool;
  for (int round = 0; round < 2; ++round) {  // the second round's blocks come from the free lists
    std::vector<void*> blocks;
    for (const Case& c : cases) {
      void* p = pool.Allocate(c.size, c.alignment);
      ASSERT_NE(p, nullptr);
      EXPECT_TRUE(AlignedTo(p, std::max(c.alignment, BlockPool::ALIGNMENT))) << c.size << " at " << c.alignment;
      EXPECT_GE(BlockPool::ClassBytes(c.size), std::max<std::size_t>(c.size, 1));
      std::memset(p, 0xab, c.size);
      blocks.push_back(p);
    }
    for (void* p : blocks) pool.Free(p);
  }
  pool.Free(nullptr);
}

TEST(BlockPool, EachSizeClassKeepsNoMoreThanItsCap) {
  const std::size_t block = BlockPool::ClassBytes(64);
  BlockPool pool(4 * block);
  std::vector<void*> blocks;
  for (int i = 0; i < 10; ++i) blocks.push_back(pool.Allocate(64));
  blocks.push_back(pool.Allocate(2 * BlockPool::LargestPooled));
  blocks.push_back(pool.Allocate(64, 256));
  for (void* p : blocks) pool.Free(p);
  EXPECT_EQ(pool.KeptBytes(), 4 * block) << "large and strictly aligned blocks go back to the heap";
}

TEST(BlockPool, BulletAllocatesFromThePoolOnceThePhysicsModuleIsLinked) {
  const PhysicsWorld world;  // the module that sets the pool up
  const std::size_t keptBefore = BulletBlockPool().KeptBytes();
  void* block = btAlignedAlloc(136, 16);
  btAlignedFree(block);
  EXPECT_EQ(BulletBlockPool().KeptBytes(), keptBefore + BlockPool::ClassBytes(136));
  EXPECT_EQ(btAlignedAlloc(136, 16), block);
  btAlignedFree(block);
}

}  // namespace
