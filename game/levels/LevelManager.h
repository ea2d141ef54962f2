#pragma once
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/core/GameTypes.h"

namespace quorvel {

// Runs a level for the computer's side: the level table, the current level index kept in the
// preferences, and the spawning of the computer's bunches.
class LevelManager : public engine::Behaviour {
 public:
  // One row of the level table; built once, never changed.
  class Level {
   public:
    using Pairs = std::vector<std::pair<UnitType, int>>;
    Level(int index, int winGold, int failGold, Pairs unitTiers, Pairs unitsToInstantiate)
        : index_(index), winGold_(winGold), failGold_(failGold), unitLevels_(std::move(unitTiers)),
          unitsToInstantiate_(std::move(unitsToInstantiate)) {}
    int index() const { return index_; }
    int winGold() const { return winGold_; }
    int failGold() const { return failGold_; }
    // The computer's upgrade level per unit type: the fighter first, the gunner second.
    const Pairs& unitLevels() const { return unitLevels_; }
    // The bunches in spawning order: (type, count).
    const Pairs& unitsToInstantiate() const { return unitsToInstantiate_; }

   private:
    int index_, winGold_, failGold_;
    Pairs unitLevels_, unitsToInstantiate_;
  };

  static constexpr int LEVELS_PER_TIER = 9;
  static const std::vector<Level>& Levels();

  template <class V>
  void Fields(V&) {}

  int CurrentLevelIndex() const { return currentLevelIndex; }
  // The row whose index is the current level; any index without a row (11 and beyond) plays the last.
  const Level& GetCurrentLevel() const;

 protected:
  int currentLevelIndex = 1;
};

}  // namespace quorvel
