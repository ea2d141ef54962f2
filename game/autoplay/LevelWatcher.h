#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "game/core/GameTypes.h"

namespace quorvel {

// What one played level came to, as the simulator reports it.
struct LevelResult {
  int Level = 0;
  bool Win = false;
  double GameSeconds = 0;
  std::map<UnitType, int> UnitsDrawn;
  int ComputerUnits = 0;
  int GoldAtStart = 0;  // gold held when the level started, after what was bought before it
  int GoldAfterClaim = 0;
  std::map<UnitType, int> UnitLevelsAtStart;  // the player's unit levels when the level started
  std::map<UnitType, int> UnitLevels;         // and after its result was claimed
};

// Follows the game frame by frame from the outside: a level starts when the game manager's level end
// flag drops, ends when it rises, and is finished once its result screen has been claimed.
class LevelWatcher {
 public:
  // Call after each frame; answers the level that was finished in it, if any.
  std::optional<LevelResult> Update();
  bool Playing() const { return Stage != Phase::Idle; }
  // Game seconds since the current level started (0 between levels).
  double Elapsed() const;

 private:
  enum class Phase { Idle, Playing, Ending, Result };
  void CountNewUnits();

  Phase Stage = Phase::Idle;
  LevelResult Current;
  double StartedAt = 0;
  std::set<std::pair<std::uint32_t, std::uint32_t>> Seen;
  // The units manager (its reference's identity) and its count of added units at the last look:
  // the lists only lose units in between, so there is nothing new to count until it moves.
  std::pair<std::uint32_t, std::uint32_t> LookedAt{0, 0};
  std::uint64_t AddedWhenLooked = 0;
};

}  // namespace quorvel
