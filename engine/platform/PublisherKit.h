#pragma once
// Our own stand-in for a publisher's start-up and analytics kit. It signals once that it has started,
// a short while after the game starts advancing it, and records what the game reports: in memory,
// and as one JSON object per line appended to "analytics.jsonl" in the data folder, flushed per line:
//   {"event":"level_started","level":3,"t":12.5}
//   {"event":"design_event","name":"upgrade_FIGHTER_2","value":1,"t":40.25}
// "t" is the kit's time in seconds. A file that cannot be written is reported once on stderr; the
// kit goes on keeping reports in memory.
//
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "engine/platform/AnalyticsReport.h"

namespace engine {

class PublisherKit {
 public:
  // Names a subscription to the start-up signal; 0 is never handed out.
  using HandlerId = std::uint64_t;

  static constexpr float DefaultStartupDelaySeconds = 0.5f;
  static constexpr std::string_view FileName = "analytics.jsonl";

  // `dataFolder`: where analytics.jsonl goes; none keeps the reports in memory only.
  // `startupDelaySeconds`: advanced time before the signal, >= 0; anything else is reported and the
  // default is used.
  explicit PublisherKit(std::optional<std::filesystem::path> dataFolder,
                        float startupDelaySeconds = DefaultStartupDelaySeconds);
  PublisherKit(const PublisherKit&) = delete;
  PublisherKit& operator=(const PublisherKit&) = delete;
  ~PublisherKit();

  bool IsInitialized() const;

  // The handler runs once, inside the Advance() call that completes the start-up delay, after
  // IsInitialized() has become true. A handler subscribed once the kit is initialised is never
  // called: the game checks IsInitialized() first. Handlers may subscribe and unsubscribe (themselves
  // or others) while the signal runs; one unsubscribed before its turn is not called, one subscribed
  // during the signal is not called.
  HandlerId SubscribeInitialized(std::function<void()> handler);
  // False when the id is unknown, already removed, or its handler has already run.
  bool UnsubscribeInitialized(HandlerId id);

  // Moves the kit's time on by `seconds` (>= 0 and finite; anything else is reported once and
  // ignored). The start-up signal fires in the call that brings the time to the delay or past it.
  void Advance(float seconds);
  // Seconds advanced so far.
  double Time() const;

  void ReportLevelStarted(int levelIndex);
  void ReportLevelCompleted();
  void ReportLevelFailed();
  void ReportMainMenuLoaded();
  // A NaN or infinite value is kept in memory as it came and written as null.
  void ReportDesignEvent(std::string_view name, float value);

  // Every report so far, oldest first. Valid until the next report.
  std::span<const AnalyticsReport> Reports() const;
  // The JSON-lines file, or none when the kit has no data folder.
  std::optional<std::filesystem::path> FilePath() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> Inner;
};

}  // namespace engine
