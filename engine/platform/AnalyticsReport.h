#pragma once
// One report that the publisher's kit received, as kept in memory and written to analytics.jsonl.
#include <string>

namespace engine {

enum class AnalyticsEvent { LevelStarted, LevelCompleted, LevelFailed, MainMenuLoaded, Design };

struct AnalyticsReport {
  AnalyticsEvent Event = AnalyticsEvent::Design;
  int Level = 0;       // LevelStarted only: the level index the game passed
  std::string Name;    // Design only
  float Value = 0.0f;  // Design only; may be NaN or infinite if the game passed one
  double Time = 0.0;   // the kit's time when the report came, in seconds of advanced time
};

}  // namespace engine
