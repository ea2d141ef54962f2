/*
 * Pins the numbers in the level table and the way a level index picks a row. The first test
 * compares every row with expected values written out here, so a wanted change to the table has to
 * be made in both places. The second sets the index through a small subclass and looks at the row
 * GetCurrentLevel answers.
 */
#include <gtest/gtest.h>

#include "game/levels/LevelManager.h"

using quorvel::LevelManager;
using quorvel::UnitType;

namespace {

// Reaches the current-level index the runner keeps.
class Runner : public LevelManager {
 public:
  // Sets the index directly, so a test can pick a row without storing a level first.
  explicit Runner(int index) { LevelIndex = index; }
};

// Totals the units over all bunches; for row 5 that is 4 + 3 + 5 + 3 + 7 + 2 = 24.
int UnitCount(const LevelManager::Level& level) {
  int n = 0;
  for (const auto& [type, count] : level.unitsToInstantiate()) n += count;
  return n;
}

}  // namespace

TEST(LevelTable, RowsHoldTheirRewardsArmiesAndBunches) {
  struct Row {
    int index, winGold, failGold, fighterLevel, gunnerLevel, bunches, units;
  };
  const Row rows[] = {{1, 50, 10, 1, 1, 4, 8},      {2, 100, 20, 1, 1, 4, 8},    {3, 200, 40, 1, 1, 4, 8},
                      {4, 400, 80, 2, 2, 5, 25},    {5, 800, 160, 2, 3, 6, 24},  {6, 1600, 320, 3, 3, 6, 30},
                      {7, 2000, 320, 4, 3, 6, 24},  {8, 2500, 640, 4, 4, 5, 28}, {9, 3000, 1200, 5, 4, 4, 22},
                      {10, 4000, 1500, 5, 5, 6, 24}};
  const auto& levels = LevelManager::Levels();
  // Fatal on purpose: the loop indexes up to levels[9].
  ASSERT_EQ(levels.size(), 10u);
  for (const Row& r : rows) {
    const LevelManager::Level& level = levels[r.index - 1];
    SCOPED_TRACE(r.index);
    EXPECT_EQ(level.index(), r.index);
    EXPECT_EQ(level.winGold(), r.winGold);
    EXPECT_EQ(level.failGold(), r.failGold);
    ASSERT_EQ(level.unitLevels().size(), 2u);
    EXPECT_EQ(level.unitLevels()[0], std::make_pair(UnitType::FIGHTER, r.fighterLevel));
    EXPECT_EQ(level.unitLevels()[1], std::make_pair(UnitType::GUNNER, r.gunnerLevel));
    EXPECT_EQ(level.unitsToInstantiate().size(), static_cast<size_t>(r.bunches));
    EXPECT_EQ(UnitCount(level), r.units);
    for (const auto& [type, count] : level.unitsToInstantiate()) {
      EXPECT_TRUE(type == UnitType::FIGHTER || type == UnitType::GUNNER);
      // LevelRunnerTest finds spawn patterns for sizes 2 to 7, and a size without a pattern yields
      // no spawn points.
      EXPECT_GE(count, 2);
      EXPECT_LE(count, 7);
    }
  }
  using P = LevelManager::Level::Pairs;
  EXPECT_EQ(levels[4].unitsToInstantiate(), (P{{UnitType::FIGHTER, 4},
                                               {UnitType::GUNNER, 3},
                                               {UnitType::FIGHTER, 5},
                                               {UnitType::GUNNER, 3},
                                               {UnitType::FIGHTER, 7},
                                               {UnitType::GUNNER, 2}}));
}

TEST(LevelTable, IndicesWithoutARowPlayTheLastRow) {
  struct Case {
    int index, row;
  };
  for (Case c : {Case{1, 1}, Case{7, 7}, Case{10, 10}, Case{11, 10}, Case{57, 10}, Case{0, 10}, Case{-3, 10}}) {
    Runner runner(c.index);
    EXPECT_EQ(runner.GetCurrentLevel().index(), c.row) << c.index;
  }
  EXPECT_EQ(Runner(7).GetCurrentLevel().failGold(), 320);
  // Compares addresses: the answer is the table's own row, so it outlives the temporary Runner.
  EXPECT_EQ(&Runner(11).GetCurrentLevel(), &LevelManager::Levels().back());
}
