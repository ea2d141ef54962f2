/*
 * Keeps notifications in memory and mirrors the waiting ones in a table. Schedule adds to both;
 * ShowDue takes what has fallen due out of both, hands it to the backend and appends it to the
 * delivered list. Cancel removes a waiting notification or marks a delivered one dismissed.
 */
#include "engine/platform/LocalNotifications.h"

#include <algorithm>

#include "engine/base/Report.h"
#include "engine/platform/NotificationBackend.h"
#include "engine/platform/internal/NotificationTable.h"

namespace engine {

struct LocalNotifications::Impl {
  NotificationTable Table;
  std::unique_ptr<NotificationBackend> Backend;
  WallClock Clock;
  std::vector<NotificationChannel> Channels;
  std::vector<ScheduledNotification> Waiting;  // by id, which is the order of scheduling
  std::vector<ShownNotification> Delivered;
  // Starts at 1 because Schedule answers 0 for a refusal.
  int NextId = 1;

  Impl(std::function<PrefStore*()> store, std::unique_ptr<NotificationBackend> b, WallClock c)
      : Table(std::move(store)), Backend(std::move(b)), Clock(std::move(c)) {}
};

LocalNotifications::LocalNotifications(std::function<PrefStore*()> store, std::unique_ptr<NotificationBackend> backend,
                                       WallClock clock)
    : Inner(std::make_unique<Impl>(std::move(store), std::move(backend), std::move(clock))) {
  // Numbering resumes above the highest id the table reports, not the highest still waiting.
  // ShowDue comes last because it works on the list loaded here. Channels are not loaded, so each
  // run must register them before scheduling.
  NotificationTable::Contents contents = Inner->Table.Load();
  Inner->Waiting = std::move(contents.Pending);
  Inner->NextId = contents.HighestId + 1;
  ShowDue();
}

LocalNotifications::~LocalNotifications() = default;

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  for (NotificationChannel& c : Inner->Channels)
    if (c.Id == channel.Id) {
      c = channel;
      return;
    }
  Inner->Channels.push_back(channel);
}

// The pointer leads into the channel vector, so registering a further channel may invalidate it.
const NotificationChannel* LocalNotifications::FindChannel(std::string_view id) const {
  for (const NotificationChannel& c : Inner->Channels)
    if (c.Id == id) return &c;
  return nullptr;
}

int LocalNotifications::Schedule(const LocalNotification& notification, std::string_view channel) {
  // Checked before an id is taken, so a refusal uses none up.
  if (!FindChannel(channel)) {
    ReportLine() << "notifications: channel \"" << channel << "\" is not registered; the notification is refused";
    return 0;
  }
  ScheduledNotification n{Inner->NextId++, std::string(channel), notification};
  // The database keeps milliseconds: so does the copy in memory, and both read back alike.
  n.Notification.FireTime = std::chrono::floor<std::chrono::milliseconds>(n.Notification.FireTime);
  Inner->Table.Insert(n);
  // Ids only grow, so appending keeps the list sorted by id. The move must follow Insert, which
  // still reads the notification.
  Inner->Waiting.push_back(std::move(n));
  return Inner->Waiting.back().Id;
}

bool LocalNotifications::Cancel(int id) {
  auto& pending = Inner->Waiting;
  if (auto it = std::find_if(pending.begin(), pending.end(), [id](const auto& n) { return n.Id == id; });
      it != pending.end()) {
    Inner->Table.Remove(id);
    pending.erase(it);
    return true;
  }
  bool found = false;
  // One already dismissed does not count: cancelling a shown id twice answers true, then false.
  for (ShownNotification& s : Inner->Delivered)
    if (s.Scheduled.Id == id && !s.Dismissed) s.Dismissed = found = true;
  return found;
}

void LocalNotifications::CancelAll() {
  Inner->Table.RemoveAll();
  Inner->Waiting.clear();
  for (ShownNotification& s : Inner->Delivered) s.Dismissed = true;
}

void LocalNotifications::ShowDue() {
  auto& pending = Inner->Waiting;
  if (pending.empty()) return;
  // Read once, so the whole batch is judged against, and recorded with, the same time.
  const WallTime now = Now();
  std::vector<ScheduledNotification> due;
  for (auto it = pending.begin(); it != pending.end();) {
    if (it->Notification.FireTime <= now) {
      due.push_back(std::move(*it));
      it = pending.erase(it);
    } else {
      ++it;
    }
  }
  // Stable, so equal times keep the order of scheduling: ids 1, 2 and 3 due at 10:05, 10:00 and
  // 10:05 are shown as 2, 1, 3.
  std::stable_sort(due.begin(), due.end(),
                   [](const auto& a, const auto& b) { return a.Notification.FireTime < b.Notification.FireTime; });
  for (ScheduledNotification& n : due) {
    // The row goes before the backend is called, so a run that ends during Show does not leave it
    // to be shown again. The move into the record comes last, as it empties the notification.
    Inner->Table.Remove(n.Id);
    if (Inner->Backend) Inner->Backend->Show(n);
    Inner->Delivered.push_back(ShownNotification{std::move(n), now, false});
  }
}

WallTime LocalNotifications::Now() const { return Inner->Clock ? Inner->Clock() : std::chrono::system_clock::now(); }

void LocalNotifications::SetClock(WallClock clock) { Inner->Clock = std::move(clock); }

// A view of the live vector, not a copy; scheduling, cancelling or showing may invalidate it.
std::span<const ScheduledNotification> LocalNotifications::Pending() const { return Inner->Waiting; }

std::span<const ShownNotification> LocalNotifications::Shown() const { return Inner->Delivered; }

}  // namespace engine
