#pragma once
#include <glm/vec3.hpp>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"
#include "game/core/GameTypes.h"
#include "game/units/UnitInstantiator.h"

namespace quorvel {

// Runs a level for the computer's side: the level table, the current level index kept in the
// preferences, and the spawning of the computer's bunches.
class LevelDecorationManager;

class LevelManager : public UnitInstantiator {
 public:
  // One row of the level table; built once, never changed.
  class Level {
   public:
    using Pairs = std::vector<std::pair<UnitType, int>>;
    Level(int index, int winGold, int failGold, Pairs unitTiers, Pairs unitsToInstantiate)
        : Index(index),
          WinGold(winGold),
          FailGold(failGold),
          UnitLevels(std::move(unitTiers)),
          UnitsToInstantiate(std::move(unitsToInstantiate)) {}
    int index() const { return Index; }
    int winGold() const { return WinGold; }
    int failGold() const { return FailGold; }
    // The computer's upgrade level per unit type: the fighter first, the gunner second.
    const Pairs& unitLevels() const { return UnitLevels; }
    // The bunches in spawning order: (type, count).
    const Pairs& unitsToInstantiate() const { return UnitsToInstantiate; }

   private:
    int Index, WinGold, FailGold;
    Pairs UnitLevels, UnitsToInstantiate;
  };

  static constexpr int LevelsPerTier = 9;
  // The highest level index kept: a win there replays it (the last row of the table) rather than
  // count on past what an int holds.
  static constexpr int MaxLevelIndex = 999999;
  static const std::vector<Level>& Levels();
  // The stored level to play next, from 1: the preference "LEVEL" (1 when absent), read into
  // 1..MAX_LEVEL_INDEX. Every reader of the stored level reads it here.
  static int StoredLevel();

  float DelayBeforeFirstSpawn = 2;
  float MinDelayBetweenBunchOfUnits = 5;
  float MaxDelayBetweenBunchOfUnits = 8;
  static constexpr std::string_view LevelPpref = "LEVEL";
  engine::Ref<engine::Transform> AISpawn;
  engine::Ref<LevelDecorationManager> LevelDecoration;
  // Spawn patterns by bunch size: templates whose direct children are the spawn points.
  std::map<int, std::vector<engine::GameObject*>> UnitPatterns;

  template <class V>
  void Fields(V& v) {
    UnitInstantiator::Fields(v);
    v("DELAY_BEFORE_FIRST_SPAWN", DelayBeforeFirstSpawn);
    v("MIN_DELAY_BETWEEN_BUNCH_OF_UNITS", MinDelayBetweenBunchOfUnits);
    v("MAX_DELAY_BETWEEN_BUNCH_OF_UNITS", MaxDelayBetweenBunchOfUnits);
    v("AISpawn", AISpawn);
    v("levelDecoration", LevelDecoration);
  }

  void Awake() override;
  int CurrentLevelIndex() const { return LevelIndex; }
  // The row whose index is the current level; any index without a row (11 and beyond) plays the last.
  const Level& GetCurrentLevel() const;
  void PlayLevel();
  // After a win: the next level is stored at once and the obstacles go.
  void CompleteLevel();
  // One point per child of a pattern drawn at random for the bunch size: the child's x and y, the
  // computer spawn's z. A size without a pattern gives no points.
  std::vector<glm::vec3> DrawSpawnPoints(int numberOfUnitsToSpawn);

 protected:
  int LevelIndex = 1;

 private:
  engine::Sequence SpawnUnits();
  // The level the table gives the computer's units of `type` (0 when it gives none).
  int AILevelOf(UnitType type) const;
  void SpawnAI(UnitType type, glm::vec3 point);

  const Level* CurrentLevel = nullptr;
};

}  // namespace quorvel
