#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/LevelWatcher.h"

namespace quorvel {

// One run of the simulator: a fresh save (or a copy of one), the whole game headless at fixed
// 1/60 s frames, played by a bot from `firstLevel` until `lastLevel` is won.
struct RunPlan {
  BotProfile Bot = BotProfile::Expert;
  bool Upgrades = true;
  unsigned long long Seed = 1;
  int FirstLevel = 1;
  int LastLevel = 10;
  // The run gives up on a level after this many attempts at it.
  int MaxAttempts = 25;
  std::optional<std::string> DataDir;  // a save to start from, copied, never changed
  std::optional<std::string> Lang;
};

struct RunOutcome {
  std::vector<LevelResult> Levels;  // every attempt, in the order played
  bool Completed = false;           // `lastLevel` was won
  std::string Problem;              // why the run stopped early, when it did
  double PeakMemoryMB = 0;
};

// Plays one run; `onLevel` hears of each attempt as it ends. Refused content throws ContentError.
RunOutcome PlayRun(const RunPlan& plan, const std::function<void(const LevelResult&)>& onLevel);

// One attempt on one line of text and back, exactly (the parallel runs send them through pipes).
std::string EncodeLevel(const LevelResult& result);
std::optional<LevelResult> DecodeLevel(std::string_view line);

}  // namespace quorvel
