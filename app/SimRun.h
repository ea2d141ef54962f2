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
  BotProfile bot = BotProfile::Expert;
  bool upgrades = true;
  unsigned long long seed = 1;
  int firstLevel = 1;
  int lastLevel = 10;
  // The run gives up on a level after this many attempts at it.
  int maxAttempts = 25;
  std::optional<std::string> dataDir;  // a save to start from, copied, never changed
  std::optional<std::string> lang;
};

struct RunOutcome {
  std::vector<LevelResult> levels;  // every attempt, in the order played
  bool completed = false;           // `lastLevel` was won
  std::string problem;              // why the run stopped early, when it did
  double peakMemoryMB = 0;
};

// Plays one run; `onLevel` hears of each attempt as it ends. Refused content throws ContentError.
RunOutcome PlayRun(const RunPlan& plan, const std::function<void(const LevelResult&)>& onLevel);

// One attempt on one line of text and back, exactly (the parallel runs send them through pipes).
std::string EncodeLevel(const LevelResult& result);
std::optional<LevelResult> DecodeLevel(std::string_view line);

}  // namespace quorvel
