#include "engine/platform/internal/NotificationTable.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>

#include "engine/base/Report.h"
#include "engine/prefs/PrefStore.h"

namespace engine {

namespace {

constexpr const char* CREATE_SQL =
    "CREATE TABLE IF NOT EXISTS notifications(id INTEGER PRIMARY KEY AUTOINCREMENT, channel TEXT NOT NULL, "
    "title TEXT NOT NULL, body TEXT NOT NULL, small_icon TEXT NOT NULL, large_icon TEXT NOT NULL, "
    "fire_time_ms INTEGER NOT NULL)";
constexpr const char* SELECT_SQL =
    "SELECT id, channel, title, body, small_icon, large_icon, fire_time_ms FROM notifications ORDER BY id";
// AUTOINCREMENT keeps the largest id ever used here, so ids are not handed out again after a restart.
constexpr const char* HIGHEST_SQL = "SELECT seq FROM sqlite_sequence WHERE name = ?1";
constexpr const char* INSERT_SQL =
    "INSERT INTO notifications(id, channel, title, body, small_icon, large_icon, fire_time_ms) "
    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)";
constexpr const char* DELETE_SQL = "DELETE FROM notifications WHERE id = ?1";
constexpr const char* DELETE_ALL_SQL = "DELETE FROM notifications";

// Ids count the reminders ever scheduled from one data folder; the next id is the highest stored plus
// one. Far past anything the game writes, a larger stored id comes from a damaged file, and taking it
// would run the next ids past int.
constexpr sqlite3_int64 MAX_STORED_ID = std::numeric_limits<int>::max() / 2;
// The furthest time from 1970 the wall clock holds, in milliseconds.
constexpr sqlite3_int64 MAX_CLOCK_MS =
    std::chrono::duration_cast<std::chrono::milliseconds>(WallTime::duration::max()).count();

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

std::string Error(sqlite3& db, const char* sql) { return std::string(sql) + ": " + sqlite3_errmsg(&db); }

// Prepares `sql`; on failure answers the error in `error`.
Statement Prepare(sqlite3& db, const char* sql, std::string& error) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(&db, sql, -1, &raw, nullptr) != SQLITE_OK) error = Error(db, sql);
  return Statement(raw);
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = static_cast<const char*>(sqlite3_column_blob(statement, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

int64_t ToMilliseconds(WallTime t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

WallTime FromMilliseconds(int64_t ms) {
  return WallTime(std::chrono::duration_cast<WallTime::duration>(std::chrono::milliseconds(ms)));
}

// Runs a statement that returns no rows.
std::string Execute(sqlite3& db, sqlite3_stmt* statement, const char* sql) {
  return sqlite3_step(statement) == SQLITE_DONE ? std::string() : Error(db, sql);
}

}  // namespace

NotificationTable::NotificationTable(std::function<PrefStore*()> s) : Store(std::move(s)) {}

void NotificationTable::Run(const char* what, const std::function<std::string(sqlite3& db)>& work) {
  PrefStore* prefs = Store ? Store() : nullptr;
  std::string error;
  const bool onDisk = prefs && prefs->WithConnection([&](sqlite3& db) {
    if (sqlite3_exec(&db, CREATE_SQL, nullptr, nullptr, nullptr) != SQLITE_OK) {
      error = Error(db, "CREATE TABLE notifications");
      return;
    }
    error = work(db);
  });
  if (!onDisk || error.empty()) {
    if (onDisk) FailureReported = false;
    return;
  }
  if (!FailureReported) {
    const auto path = prefs->DatabasePath();
    ReportLine() << "notifications: " << (path ? path->string() : std::string("(database)")) << ": " << what << ": "
                 << error << "; pending notifications are kept in memory for this run";
    FailureReported = true;
  }
}

NotificationTable::Contents NotificationTable::Load() {
  Contents contents;
  Run("read", [&](sqlite3& db) {
    std::string error;
    Statement select = Prepare(db, SELECT_SQL, error);
    if (!select) return error;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
      sqlite3_stmt* row = select.get();
      if (sqlite3_column_type(row, 0) != SQLITE_INTEGER || sqlite3_column_type(row, 6) != SQLITE_INTEGER) continue;
      // A row the game cannot have written is passed over: an id past MAX_STORED_ID, or a time the
      // clock cannot hold (converting it would overflow).
      const sqlite3_int64 id = sqlite3_column_int64(row, 0);
      const sqlite3_int64 fireMs = sqlite3_column_int64(row, 6);
      if (id <= 0 || id > MAX_STORED_ID) continue;
      // Its id stays taken, so that no later notification is refused by the table for it.
      contents.HighestId = std::max(contents.HighestId, static_cast<int>(id));
      if (fireMs < -MAX_CLOCK_MS || fireMs > MAX_CLOCK_MS) continue;
      ScheduledNotification n;
      n.Id = static_cast<int>(id);
      n.Channel = ColumnText(row, 1);
      n.Notification.Title = ColumnText(row, 2);
      n.Notification.Text = ColumnText(row, 3);
      n.Notification.SmallIcon = ColumnText(row, 4);
      n.Notification.LargeIcon = ColumnText(row, 5);
      n.Notification.FireTime = FromMilliseconds(fireMs);
      contents.Pending.push_back(std::move(n));
    }
    if (rc != SQLITE_DONE) return Error(db, SELECT_SQL);
    Statement highest = Prepare(db, HIGHEST_SQL, error);
    if (!highest) return error;
    sqlite3_bind_text(highest.get(), 1, "notifications", -1, SQLITE_STATIC);
    if (sqlite3_step(highest.get()) == SQLITE_ROW) {
      const sqlite3_int64 seq = sqlite3_column_int64(highest.get(), 0);
      if (seq > 0 && seq <= MAX_STORED_ID) contents.HighestId = std::max(contents.HighestId, static_cast<int>(seq));
    }
    return std::string();
  });
  return contents;
}

void NotificationTable::Insert(const ScheduledNotification& n) {
  Run("schedule", [&](sqlite3& db) {
    std::string error;
    Statement insert = Prepare(db, INSERT_SQL, error);
    if (!insert) return error;
    sqlite3_bind_int(insert.get(), 1, n.Id);
    BindText(insert.get(), 2, n.Channel);
    BindText(insert.get(), 3, n.Notification.Title);
    BindText(insert.get(), 4, n.Notification.Text);
    BindText(insert.get(), 5, n.Notification.SmallIcon);
    BindText(insert.get(), 6, n.Notification.LargeIcon);
    sqlite3_bind_int64(insert.get(), 7, ToMilliseconds(n.Notification.FireTime));
    return Execute(db, insert.get(), INSERT_SQL);
  });
}

void NotificationTable::Remove(int id) {
  Run("cancel", [&](sqlite3& db) {
    std::string error;
    Statement remove = Prepare(db, DELETE_SQL, error);
    if (!remove) return error;
    sqlite3_bind_int(remove.get(), 1, id);
    return Execute(db, remove.get(), DELETE_SQL);
  });
}

void NotificationTable::RemoveAll() {
  Run("cancel all", [&](sqlite3& db) {
    std::string error;
    Statement remove = Prepare(db, DELETE_ALL_SQL, error);
    if (!remove) return error;
    return Execute(db, remove.get(), DELETE_ALL_SQL);
  });
}

}  // namespace engine
