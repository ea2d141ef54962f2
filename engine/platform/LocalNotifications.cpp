#include "engine/platform/LocalNotifications.h"

#include <algorithm>

#include "engine/base/Report.h"
#include "engine/platform/NotificationBackend.h"
#include "engine/platform/internal/NotificationTable.h"

namespace engine {

struct LocalNotifications::Impl {
  NotificationTable table;
  std::unique_ptr<NotificationBackend> backend;
  WallClock clock;
  std::vector<NotificationChannel> channels;
  std::vector<ScheduledNotification> pending;  // by id, which is the order of scheduling
  std::vector<ShownNotification> shown;
  int nextId = 1;

  Impl(std::function<PrefStore*()> store, std::unique_ptr<NotificationBackend> b, WallClock c)
      : table(std::move(store)), backend(std::move(b)), clock(std::move(c)) {}
};

LocalNotifications::LocalNotifications(std::function<PrefStore*()> store, std::unique_ptr<NotificationBackend> backend,
                                       WallClock clock)
    : impl(std::make_unique<Impl>(std::move(store), std::move(backend), std::move(clock))) {
  NotificationTable::Contents contents = impl->table.Load();
  impl->pending = std::move(contents.pending);
  impl->nextId = contents.highestId + 1;
  ShowDue();
}

LocalNotifications::~LocalNotifications() = default;

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  for (NotificationChannel& c : impl->channels)
    if (c.id == channel.id) {
      c = channel;
      return;
    }
  impl->channels.push_back(channel);
}

const NotificationChannel* LocalNotifications::FindChannel(std::string_view id) const {
  for (const NotificationChannel& c : impl->channels)
    if (c.id == id) return &c;
  return nullptr;
}

int LocalNotifications::Schedule(const LocalNotification& notification, std::string_view channel) {
  if (!FindChannel(channel)) {
    ReportLine() << "notifications: channel \"" << channel << "\" is not registered; the notification is refused";
    return 0;
  }
  ScheduledNotification n{impl->nextId++, std::string(channel), notification};
  // The database keeps milliseconds: so does the copy in memory, and both read back alike.
  n.notification.fireTime = std::chrono::floor<std::chrono::milliseconds>(n.notification.fireTime);
  impl->table.Insert(n);
  impl->pending.push_back(std::move(n));
  return impl->pending.back().id;
}

bool LocalNotifications::Cancel(int id) {
  auto& pending = impl->pending;
  if (auto it = std::find_if(pending.begin(), pending.end(), [id](const auto& n) { return n.id == id; });
      it != pending.end()) {
    impl->table.Remove(id);
    pending.erase(it);
    return true;
  }
  bool found = false;
  for (ShownNotification& s : impl->shown)
    if (s.scheduled.id == id && !s.dismissed) s.dismissed = found = true;
  return found;
}

void LocalNotifications::CancelAll() {
  impl->table.RemoveAll();
  impl->pending.clear();
  for (ShownNotification& s : impl->shown) s.dismissed = true;
}

void LocalNotifications::ShowDue() {
  auto& pending = impl->pending;
  if (pending.empty()) return;
  const WallTime now = Now();
  std::vector<ScheduledNotification> due;
  for (auto it = pending.begin(); it != pending.end();) {
    if (it->notification.fireTime <= now) {
      due.push_back(std::move(*it));
      it = pending.erase(it);
    } else {
      ++it;
    }
  }
  std::stable_sort(due.begin(), due.end(),
                   [](const auto& a, const auto& b) { return a.notification.fireTime < b.notification.fireTime; });
  for (ScheduledNotification& n : due) {
    impl->table.Remove(n.id);
    if (impl->backend) impl->backend->Show(n);
    impl->shown.push_back(ShownNotification{std::move(n), now, false});
  }
}

WallTime LocalNotifications::Now() const { return impl->clock ? impl->clock() : std::chrono::system_clock::now(); }

void LocalNotifications::SetClock(WallClock clock) { impl->clock = std::move(clock); }

std::span<const ScheduledNotification> LocalNotifications::Pending() const { return impl->pending; }

std::span<const ShownNotification> LocalNotifications::Shown() const { return impl->shown; }

}  // namespace engine
