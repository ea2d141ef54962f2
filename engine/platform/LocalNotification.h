#pragma once
// The records of the local notification service: channels, notifications and their schedule.
#include <chrono>
#include <string>

namespace engine {

using WallTime = std::chrono::system_clock::time_point;

// A category of notifications the player can silence as a whole.
struct NotificationChannel {
  static constexpr int DEFAULT_IMPORTANCE = 3;

  std::string id;
  std::string name;
  std::string description;
  int importance = DEFAULT_IMPORTANCE;
};

// What a notification shows, and when.
struct LocalNotification {
  std::string title;
  std::string text;
  std::string smallIcon;  // icon names of the notification service's configuration
  std::string largeIcon;
  WallTime fireTime{};

  friend bool operator==(const LocalNotification&, const LocalNotification&) = default;
};

struct ScheduledNotification {
  int id = 0;  // 1 or more; never handed out twice for one data folder
  std::string channel;
  LocalNotification notification;

  friend bool operator==(const ScheduledNotification&, const ScheduledNotification&) = default;
};

struct ShownNotification {
  ScheduledNotification scheduled;
  WallTime shownAt{};
  bool dismissed = false;  // cancelled after it was shown
};

}  // namespace engine
