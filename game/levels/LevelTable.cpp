// The ten rows of the level table.
#include "game/levels/LevelManager.h"

namespace quorvel {

// Built on the first call and kept until the program ends, so references and pointers to its rows,
// such as CurrentLevel, stay valid between levels.
const std::vector<LevelManager::Level>& LevelManager::Levels() {
  constexpr UnitType F = UnitType::FIGHTER;
  constexpr UnitType G = UnitType::GUNNER;
  // In row 5 a win is worth 800 gold and a loss 160, fighters are level 2, gunners level 3, and
  // the first of six bunches is four fighters. Counts must stay within 2 to 7, the sizes Awake
  // loads patterns for.
  static const std::vector<Level> levels = {
      Level(1, 50, 10, {{F, 1}, {G, 1}}, {{F, 2}, {F, 2}, {F, 2}, {F, 2}}),
      Level(2, 100, 20, {{F, 1}, {G, 1}}, {{G, 2}, {G, 2}, {G, 2}, {G, 2}}),
      Level(3, 200, 40, {{F, 1}, {G, 1}}, {{F, 2}, {G, 2}, {F, 2}, {G, 2}}),
      Level(4, 400, 80, {{F, 2}, {G, 2}}, {{F, 5}, {G, 5}, {F, 5}, {F, 5}, {G, 5}}),
      Level(5, 800, 160, {{F, 2}, {G, 3}}, {{F, 4}, {G, 3}, {F, 5}, {G, 3}, {F, 7}, {G, 2}}),
      Level(6, 1600, 320, {{F, 3}, {G, 3}}, {{F, 6}, {G, 4}, {F, 6}, {G, 4}, {F, 6}, {G, 4}}),
      Level(7, 2000, 320, {{F, 4}, {G, 3}}, {{F, 2}, {G, 6}, {F, 2}, {G, 6}, {F, 2}, {G, 6}}),
      Level(8, 2500, 640, {{F, 4}, {G, 4}}, {{F, 4}, {G, 6}, {G, 6}, {G, 6}, {G, 6}}),
      Level(9, 3000, 1200, {{F, 5}, {G, 4}}, {{F, 5}, {F, 5}, {F, 5}, {F, 7}}),
      Level(10, 4000, 1500, {{F, 5}, {G, 5}}, {{F, 2}, {G, 6}, {F, 2}, {G, 6}, {F, 2}, {G, 6}}),
  };
  return levels;
}

const LevelManager::Level& LevelManager::GetCurrentLevel() const {
  for (const Level& level : Levels())
    if (level.index() == LevelIndex) return level;
  // Level 11, for example, plays row 10.
  return Levels().back();
}

}  // namespace quorvel
