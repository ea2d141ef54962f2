#pragma once
// Our own local notification service, as a phone offers one: channels, notifications scheduled for a
// wall-clock time, cancelling by id or all at once. Pending notifications are kept in the preference
// database (a table of their own, written before each call returns), so they survive a restart; one
// whose time has come is shown when the service starts and, while the game runs, at the first frame
// after its time. Shown notifications are recorded (for inspection in headless runs) and handed to the
// platform's backend, if any. Main thread only.
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/platform/LocalNotification.h"

namespace engine {

class NotificationBackend;
class PrefStore;

class LocalNotifications {
 public:
  using WallClock = std::function<WallTime()>;

  // `store` answers the preference database that keeps the pending notifications (null: kept in
  // memory only); they are read from it here, and those already due are shown at once. `backend`
  // shows notifications on the platform (none: recorded only). `clock` tells the time (none: the
  // system clock).
  LocalNotifications(std::function<PrefStore*()> store, std::unique_ptr<NotificationBackend> backend,
                     WallClock clock = {});
  LocalNotifications(const LocalNotifications&) = delete;
  LocalNotifications& operator=(const LocalNotifications&) = delete;
  ~LocalNotifications();

  // Registers a channel, or updates the one with the same id.
  void RegisterChannel(const NotificationChannel& channel);
  // The channel registered under `id` in this run, or null.
  const NotificationChannel* FindChannel(std::string_view id) const;

  // Schedules `notification` on a registered channel and answers its id (1 or more). A channel that
  // is not registered is refused: reported on stderr, nothing scheduled, and 0 answered.
  int Schedule(const LocalNotification& notification, std::string_view channel);
  // Cancels the pending notification `id`, or dismisses it when it has been shown. False when no
  // notification has that id (0 included).
  bool Cancel(int id);
  // Cancels every pending notification and dismisses every shown one.
  void CancelAll();

  // Shows every pending notification whose time has come, earliest first.
  void ShowDue();
  WallTime Now() const;
  // Replaces the clock (tests); none: the system clock.
  void SetClock(WallClock clock);

  // Pending notifications, in the order they were scheduled.
  std::span<const ScheduledNotification> Pending() const;
  // Every notification shown in this run, oldest first.
  std::span<const ShownNotification> Shown() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> Inner;
};

}  // namespace engine
