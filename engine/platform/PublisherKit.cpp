#include "engine/platform/PublisherKit.h"

#include "engine/base/Report.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Time is written to the microsecond: enough to order frames, short enough to read. Dividing by a
// whole number (rather than multiplying by 1e-6) keeps the written decimal short.
constexpr double TICKS_PER_SECOND = 1e6;

void Report(std::string_view field, std::string_view reason) {
  ReportLine() << "platform: publisher kit: " << field << ": " << reason;
}

const char* EventName(AnalyticsEvent event) {
  switch (event) {
    case AnalyticsEvent::LevelStarted:
      return "level_started";
    case AnalyticsEvent::LevelCompleted:
      return "level_completed";
    case AnalyticsEvent::LevelFailed:
      return "level_failed";
    case AnalyticsEvent::MainMenuLoaded:
      return "main_menu_loaded";
    case AnalyticsEvent::Design:
      return "design_event";
  }
  return "unknown";
}

// The float as its shortest decimal form, so 0.1f is written as 0.1 and not as 0.10000000149011612.
nlohmann::ordered_json FloatJson(float value) {
  if (!std::isfinite(value)) {
    return nullptr;
  }
  char text[32];
  const auto written = std::to_chars(text, text + sizeof(text), value);
  double shortest = 0.0;
  std::from_chars(text, written.ptr, shortest);
  return shortest;
}

std::string JsonLine(const AnalyticsReport& report) {
  nlohmann::ordered_json line;
  line["event"] = EventName(report.Event);
  if (report.Event == AnalyticsEvent::LevelStarted) {
    line["level"] = report.Level;
  }
  if (report.Event == AnalyticsEvent::Design) {
    line["name"] = report.Name;
    line["value"] = FloatJson(report.Value);
  }
  line["t"] = std::round(report.Time * TICKS_PER_SECOND) / TICKS_PER_SECOND;
  // Names that are not valid UTF-8 have the bad bytes replaced rather than throwing mid-frame.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

AnalyticsReport OfKind(AnalyticsEvent event) {
  AnalyticsReport report;
  report.Event = event;
  return report;
}

struct Subscription {
  PublisherKit::HandlerId Id = 0;
  std::function<void()> Handler;  // empty once unsubscribed during the signal
};

}  // namespace

struct PublisherKit::Impl {
  std::optional<std::filesystem::path> File;
  std::FILE* Stream = nullptr;
  bool WriteFailureReported = false;
  bool BadAdvanceReported = false;

  double Delay = DefaultStartupDelaySeconds;
  double Seconds = 0.0;
  bool Initialized = false;
  HandlerId NextId = 1;
  std::vector<Subscription> Subscriptions;
  std::vector<AnalyticsReport> Sent;

  ~Impl() {
    if (Stream != nullptr) {
      std::fclose(Stream);
    }
  }

  void WriteFailed(const std::string& reason) {
    if (!WriteFailureReported) {
      Report(File->string(), reason + "; reports are kept in memory only");
      WriteFailureReported = true;
    }
  }

  void Append(AnalyticsReport report) {
    report.Time = Seconds;
    Sent.push_back(std::move(report));
    if (!File) {
      return;
    }
    if (Stream == nullptr) {
      Stream = std::fopen(File->c_str(), "a");
      if (Stream == nullptr) {
        WriteFailed(std::string("cannot be opened for appending (") + std::strerror(errno) + ")");
        return;
      }
    }
    const std::string line = JsonLine(Sent.back());
    if (std::fwrite(line.data(), 1, line.size(), Stream) != line.size() || std::fflush(Stream) != 0) {
      WriteFailed(std::string("cannot be written (") + std::strerror(errno) + ")");
      // Reopened at the next report, in case the disk has room again.
      std::fclose(Stream);
      Stream = nullptr;
    }
  }

  void Signal() {
    Initialized = true;
    // Handlers added during the signal land past `count` and are not called; the signal fires once.
    const std::size_t count = Subscriptions.size();
    for (std::size_t i = 0; i < count; ++i) {
      // A copy, so a handler that unsubscribes itself does not destroy the function it runs in.
      const std::function<void()> handler = Subscriptions[i].Handler;
      if (handler) {
        handler();
      }
    }
    Subscriptions.clear();
  }
};

PublisherKit::PublisherKit(std::optional<std::filesystem::path> dataFolder, float startupDelaySeconds)
    : Inner(std::make_unique<Impl>()) {
  if (dataFolder) {
    Inner->File = *dataFolder / FileName;
  }
  if (std::isfinite(startupDelaySeconds) && startupDelaySeconds >= 0.0f) {
    Inner->Delay = startupDelaySeconds;
  } else {
    Report("start-up delay", std::to_string(startupDelaySeconds) + " is not a time; using " +
                                 std::to_string(DefaultStartupDelaySeconds) + " s");
  }
}

PublisherKit::~PublisherKit() = default;

bool PublisherKit::IsInitialized() const { return Inner->Initialized; }

PublisherKit::HandlerId PublisherKit::SubscribeInitialized(std::function<void()> handler) {
  const HandlerId id = Inner->NextId++;
  if (!Inner->Initialized && handler) {
    Inner->Subscriptions.push_back({id, std::move(handler)});
  }
  return id;
}

bool PublisherKit::UnsubscribeInitialized(HandlerId id) {
  for (Subscription& subscription : Inner->Subscriptions) {
    if (subscription.Id == id && subscription.Handler) {
      // Only emptied, not erased: the signal may be walking this list right now.
      subscription.Handler = nullptr;
      return true;
    }
  }
  return false;
}

void PublisherKit::Advance(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0f) {
    if (!Inner->BadAdvanceReported) {
      Report("Advance", std::to_string(seconds) + " is not a time step; ignored");
      Inner->BadAdvanceReported = true;
    }
    return;
  }
  Inner->Seconds += seconds;
  if (!Inner->Initialized && Inner->Seconds >= Inner->Delay) {
    Inner->Signal();
  }
}

double PublisherKit::Time() const { return Inner->Seconds; }

void PublisherKit::ReportLevelStarted(int levelIndex) {
  AnalyticsReport report;
  report.Event = AnalyticsEvent::LevelStarted;
  report.Level = levelIndex;
  Inner->Append(std::move(report));
}

void PublisherKit::ReportLevelCompleted() { Inner->Append(OfKind(AnalyticsEvent::LevelCompleted)); }

void PublisherKit::ReportLevelFailed() { Inner->Append(OfKind(AnalyticsEvent::LevelFailed)); }

void PublisherKit::ReportMainMenuLoaded() { Inner->Append(OfKind(AnalyticsEvent::MainMenuLoaded)); }

void PublisherKit::ReportDesignEvent(std::string_view name, float value) {
  AnalyticsReport report;
  report.Event = AnalyticsEvent::Design;
  report.Name = std::string(name);
  report.Value = value;
  Inner->Append(std::move(report));
}

std::span<const AnalyticsReport> PublisherKit::Reports() const { return Inner->Sent; }

std::optional<std::filesystem::path> PublisherKit::FilePath() const { return Inner->File; }

}  // namespace engine
