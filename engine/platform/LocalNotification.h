#pragma once
// The records of the local notification service: channels, notifications and their schedule.
#include <chrono>
#include <string>

namespace engine {

using WallTime = std::chrono::system_clock::time_point;

// A category of notifications the player can silence as a whole.
struct NotificationChannel {
  static constexpr int DefaultImportance = 3;

  std::string Id;
  std::string Name;
  std::string Description;
  int Importance = DefaultImportance;
};

// What a notification shows, and when.
struct LocalNotification {
  std::string Title;
  std::string Text;
  std::string SmallIcon;  // icon names of the notification service's configuration
  std::string LargeIcon;
  WallTime FireTime{};

  friend bool operator==(const LocalNotification&, const LocalNotification&) = default;
};

struct ScheduledNotification {
  int Id = 0;  // 1 or more; never handed out twice for one data folder
  std::string Channel;
  LocalNotification Notification;

  friend bool operator==(const ScheduledNotification&, const ScheduledNotification&) = default;
};

struct ShownNotification {
  ScheduledNotification Scheduled;
  WallTime ShownAt{};
  bool Dismissed = false;  // cancelled after it was shown
};

}  // namespace engine
