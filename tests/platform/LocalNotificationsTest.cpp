/*
 * Drives the notification service over a real preference database, a clock the tests set by hand
 * and a backend that records what it is given. Notifications are kept in the store's database file
 * and stay pending until the clock reaches their time; a restart or ShowDue then hands them to the
 * backend. Restart rebuilds store and service over the same folder, so what is found afterwards
 * came from the file. Some tests change that file through plain SQLite while both are closed.
 */
#include "engine/platform/LocalNotifications.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/NotificationBackend.h"
#include "engine/prefs/PrefStore.h"
#include "tests/prefs/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using engine::LocalNotification;
using engine::LocalNotifications;
using engine::NotificationChannel;
using engine::PrefStore;
using engine::ScheduledNotification;
using engine::WallTime;

constexpr const char* CHANNEL = "test_channel";
const WallTime T0 = WallTime(std::chrono::seconds(1'700'000'000));

// Writes through a pointer to a list the fixture owns, because the service owns the backend and
// destroys it on each Restart.
struct Recorder : engine::NotificationBackend {
  std::vector<ScheduledNotification>* shown;
  explicit Recorder(std::vector<ScheduledNotification>* s) : shown(s) {}
  void Show(const ScheduledNotification& n) override { shown->push_back(n); }
};

LocalNotification Reminder(std::string text, WallTime at) {
  return {"Quorvel", std::move(text), "small_0", "large_0", at};
}

// A preference database in a folder of its own and a notification service over it, made again on
// Restart as a new run of the game would.
class Notifications : public ::testing::Test {
 protected:
  Notifications() { Restart(); }

  void Restart() {
    // The service reaches the store through a callback, so it goes first; the old store must close
    // its file before a new one opens it.
    service.reset();
    store.reset();
    store = PrefStore::Open(folder.Path());
    service = std::make_unique<LocalNotifications>(
        [this] { return store.get(); }, std::make_unique<Recorder>(&handedToBackend), [this] { return now; });
    service->RegisterChannel({CHANNEL, "Test", "Test notifications"});
  }
  std::vector<ScheduledNotification> Pending() const { return {service->Pending().begin(), service->Pending().end()}; }

  // Members are destroyed in reverse order: service, then store, then the list and clock the
  // service refers to, and the folder last.
  quorvel_test::TempFolder folder;
  WallTime now = T0;
  std::vector<ScheduledNotification> handedToBackend;
  std::unique_ptr<PrefStore> store;
  std::unique_ptr<LocalNotifications> service;
};

}  // namespace

TEST_F(Notifications, ScheduleAnswersIdsOnRegisteredChannelsAndCancelRemovesThem) {
  EXPECT_EQ(service->Schedule(Reminder("lost", T0 + 1h), "unregistered"), 0);
  const int a = service->Schedule(Reminder("a", T0 + 1h), CHANNEL);
  const int b = service->Schedule(Reminder("b", T0 + 2h), CHANNEL);
  const int c = service->Schedule(Reminder("c", T0 + 3h), CHANNEL);
  EXPECT_GE(a, 1);
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  EXPECT_FALSE(service->Cancel(0));
  // An id that was not handed out yet.
  EXPECT_FALSE(service->Cancel(c + 1));
  EXPECT_TRUE(service->Cancel(b));
  EXPECT_FALSE(service->Cancel(b)) << "already cancelled";
  ASSERT_EQ(Pending().size(), 2u);
  EXPECT_EQ(Pending()[0].Id, a);
  EXPECT_EQ(Pending()[1].Id, c);
  service->CancelAll();
  EXPECT_TRUE(Pending().empty());
  EXPECT_EQ(service->FindChannel(CHANNEL)->Importance, NotificationChannel::DefaultImportance);
}

TEST_F(Notifications, PendingNotificationsSurviveARestartAndIdsAreNeverHandedOutAgain) {
  const std::string hostile = "Come back!'); DROP TABLE prefs; -- \"quoted\" \xC3\xA9";
  const int a = service->Schedule(Reminder(hostile, T0 + 24h), CHANNEL);
  // The odd milliseconds show up in the comparison with the list from before the restart if times
  // are stored in whole seconds.
  const int b = service->Schedule(Reminder("second", T0 + 48h + 123ms), CHANNEL);
  service->Schedule(Reminder("third", T0 + 72h), CHANNEL);
  // Ids are consecutive, so b + 1 is the third notification. With the highest row gone, numbering
  // from the largest id left would hand this one out again.
  service->Cancel(b + 1);
  const std::vector<ScheduledNotification> before = Pending();
  store->SetInt("kept", 5);

  Restart();
  EXPECT_EQ(Pending(), before);
  EXPECT_EQ(Pending()[0].Id, a);
  EXPECT_EQ(Pending()[0].Notification.Text, hostile);
  EXPECT_EQ(store->GetInt("kept", 0), 5) << "the preferences beside them are untouched";

  service->CancelAll();
  Restart();
  EXPECT_TRUE(Pending().empty());
  // The table is empty by now, so the last id used has to be remembered apart from the rows.
  EXPECT_GT(service->Schedule(Reminder("new", T0 + 1h), CHANNEL), b + 1);
}

TEST_F(Notifications, ADueNotificationIsShownAtTheNextStartOnceAndDismissedByCancel) {
  const int id = service->Schedule(Reminder("tomorrow", T0 + 24h), CHANNEL);
  service->Schedule(Reminder("later", T0 + 48h), CHANNEL);
  now = T0 + 24h - 1s;
  service->ShowDue();
  EXPECT_TRUE(service->Shown().empty());

  now = T0 + 25h;
  // ShowDue is not called here: starting the service must be enough to show what fell due while it
  // was not running.
  Restart();
  ASSERT_EQ(service->Shown().size(), 1u);
  EXPECT_EQ(service->Shown()[0].Scheduled.Id, id);
  EXPECT_EQ(service->Shown()[0].ShownAt, now);
  ASSERT_EQ(handedToBackend.size(), 1u);
  EXPECT_EQ(handedToBackend[0].Notification.Text, "tomorrow");
  ASSERT_EQ(Pending().size(), 1u);

  // Cancelling a notification already shown keeps its entry and marks it dismissed; a second
  // cancel finds nothing to do.
  EXPECT_TRUE(service->Cancel(id));
  EXPECT_TRUE(service->Shown()[0].Dismissed);
  EXPECT_FALSE(service->Cancel(id));

  Restart();
  EXPECT_TRUE(service->Shown().empty()) << "shown once, not at every start";
  now = T0 + 49h;
  service->ShowDue();  // falls due while the game runs
  ASSERT_EQ(service->Shown().size(), 1u);
  EXPECT_EQ(service->Shown()[0].Scheduled.Notification.Text, "later");
  // The list outlives restarts, so two means each notification was handed over exactly once.
  EXPECT_EQ(handedToBackend.size(), 2u);
}

TEST_F(Notifications, AForeignTableOfTheSameNameLeavesThemInMemoryAndThePreferencesWorking) {
  service.reset();
  store.reset();
  {
    sqlite3* db = nullptr;
    sqlite3_open((folder.Path() / std::string(PrefStore::FileName)).c_str(), &db);
    // The replacement has the right name but none of the columns the service needs.
    ASSERT_EQ(
        sqlite3_exec(db, "DROP TABLE notifications; CREATE TABLE notifications(name TEXT)", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
  }
  Restart();
  const int id = service->Schedule(Reminder("kept in memory", T0 + 1h), CHANNEL);
  EXPECT_GE(id, 1);
  EXPECT_EQ(Pending().size(), 1u);
  store->SetInt("kept", 5);
  store->Save();
  Restart();
  EXPECT_TRUE(Pending().empty());
  EXPECT_EQ(store->GetInt("kept", 0), 5);
}

TEST(NotificationsInMemory, WorkWithoutADatabase) {
  LocalNotifications service([] { return nullptr; }, nullptr, [] { return T0; });
  service.RegisterChannel({CHANNEL, "Test", "Test notifications"});
  // A due time equal to the current time already counts as due.
  EXPECT_EQ(service.Schedule(Reminder("a", T0), CHANNEL), 1);
  service.ShowDue();
  EXPECT_EQ(service.Shown().size(), 1u);
  EXPECT_TRUE(service.Pending().empty());
}

// Rows only a damaged file holds are passed over: reading them would overflow the clock or the ids.
TEST_F(Notifications, RowsTheGameCannotHaveWrittenArePassedOver) {
  const int kept = service->Schedule(Reminder("kept", T0 + 1h), CHANNEL);
  service.reset();
  store.reset();
  {
    sqlite3* db = nullptr;
    sqlite3_open((folder.Path() / std::string(PrefStore::FileName)).c_str(), &db);
    // The first row's time is the largest 64-bit integer. The second row's id is 2^32 + 1, which
    // would turn into 1 if cut to 32 bits. The counter is set to the largest 32-bit int, so the id
    // after it would not fit.
    ASSERT_EQ(
        sqlite3_exec(db,
                     "INSERT INTO notifications VALUES(50, 'test_channel', 't', 'b', '', '', 9223372036854775807);"
                     "INSERT INTO notifications VALUES(4294967297, 'test_channel', 't', 'b', '', '', 0);"
                     "UPDATE sqlite_sequence SET seq = 2147483647 WHERE name = 'notifications'",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
  }
  Restart();
  ASSERT_EQ(Pending().size(), 1u);
  EXPECT_EQ(Pending()[0].Id, kept);
  // The id of the row passed over stays taken.
  EXPECT_EQ(service->Schedule(Reminder("next", T0 + 2h), CHANNEL), 51);
  Restart();
  EXPECT_EQ(Pending().size(), 2u);
}
