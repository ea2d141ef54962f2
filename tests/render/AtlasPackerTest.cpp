/*
 * Drives the packer with random sizes through rounds of filling and freeing, checking each room
 * granted against those still held, then asks for rooms it has to refuse. The generator's seed is
 * fixed, so a failure can be repeated.
 */
#include "engine/render/AtlasPacker.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using engine::AtlasPacker;

namespace {

// Rooms are x, y, width, height. The comparisons are strict, so spans that only share an edge,
// such as 0..8 and 8..16, do not overlap.
bool Overlap(const glm::ivec4& a, const glm::ivec4& b) {
  return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

}  // namespace

TEST(AtlasPacker, RoomsStayOnThePageApartAlignedAndComeBackWhenFreed) {
  AtlasPacker packer({256, 256}, 8);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> side(1, 60);
  std::vector<glm::ivec4> rooms;
  // Fill, free every other room, fill again: nothing ever overlaps and freed room is used again.
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 200; ++i) {
      const glm::ivec2 want{side(random), side(random)};
      const std::optional<glm::ivec4> room = packer.Allocate(want);
      // Refusals are expected here: 200 requests of about 30 by 30 ask for far more than the
      // page's 65536.
      if (!room) continue;
      EXPECT_GE(room->z, want.x);
      EXPECT_GE(room->w, want.y);
      EXPECT_EQ(room->x % 8 + room->y % 8 + room->z % 8 + room->w % 8, 0);
      EXPECT_LE(room->x + room->z, 256);
      EXPECT_LE(room->y + room->w, 256);
      for (const glm::ivec4& other : rooms) ASSERT_FALSE(Overlap(*room, other));
      rooms.push_back(*room);
    }
    const long long before = packer.UsedArea();
    std::vector<glm::ivec4> kept;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
      if (i % 2)
        kept.push_back(rooms[i]);
      else
        packer.Free(rooms[i]);
    }
    // Freed rooms must leave the list, or the next round would report overlaps with space rightly
    // reused.
    rooms = kept;
    EXPECT_LT(packer.UsedArea(), before);
  }
  EXPECT_GT(packer.UsedArea(), 256 * 256 / 4) << "the page is well used";
}

TEST(AtlasPacker, WhatDoesNotFitGetsNoRoom) {
  AtlasPacker packer({64, 64}, 4);
  EXPECT_FALSE(packer.Allocate({65, 10}));
  EXPECT_FALSE(packer.Allocate({0, 10}));
  ASSERT_TRUE(packer.Allocate({64, 64}));
  EXPECT_FALSE(packer.Allocate({1, 1})) << "the page is full";
  packer.Clear();
  EXPECT_TRUE(packer.Allocate({1, 1}));
}
