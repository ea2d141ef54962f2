#include "engine/prefs/PrefStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Report.h"
#include "engine/prefs/PrefQuarantine.h"

namespace engine {

namespace {

// A second process holding the write lock (an editor, a backup tool) gets this long before the commit
// gives up and the writes wait for the next Save(); a frame must not stall on it for longer.
constexpr int BUSY_TIMEOUT_MS = 200;
// The integrity check can answer thousands of lines about one damaged page; the report shows the first
// few.
constexpr std::size_t CHECK_LINES_SHOWN = 2;
// Keys are short names; anything longer is a mistake that must not block every other write.
constexpr std::size_t MAX_KEY_BYTES = 4096;
// A save holds a few dozen keys; a damaged file is read for at most this many rows.
constexpr std::size_t MAX_SALVAGED_ROWS = 100000;
// The report of what a damaged file still held names this many keys, with their values.
constexpr std::size_t SALVAGED_KEYS_SHOWN = 12;

constexpr const char* CREATE_TABLE_SQL =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr const char* SELECT_SQL = "SELECT key, value FROM prefs";
// Reads the table alone, past a damaged key index; a key found twice (an index that lost a row makes
// the next write add a second one) keeps its later row.
constexpr const char* SALVAGE_SQL = "SELECT key, value FROM prefs NOT INDEXED ORDER BY rowid";
constexpr const char* UPSERT_SQL =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* DELETE_SQL = "DELETE FROM prefs WHERE key = ?1";

void Report(const std::filesystem::path& where, std::string_view field, std::string_view reason) {
  ReportLine() << "prefs: " << where.string() << ": " << field << ": " << reason;
}

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// How an operation on the database went. Unsound means the file itself is bad and must be moved
// aside; Unwritable means the file or its folder cannot be written (permissions, a read-only mount),
// so what it holds is read without writing anything; Unavailable means the file may be fine but
// cannot be used now (locks, a full disk), so it is left alone.
enum class Outcome { Ok, Unsound, Unwritable, Unavailable };

struct Status {
  Outcome Result = Outcome::Ok;
  std::string Reason;

  bool Ok() const { return Result == Outcome::Ok; }

  static Status FromCode(sqlite3* db, int rc, std::string_view during) {
    const int primary = rc & 0xff;
    const Outcome outcome = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? Outcome::Unsound
                            : primary == SQLITE_READONLY                          ? Outcome::Unwritable
                                                                                  : Outcome::Unavailable;
    std::string reason(during);
    reason += ": ";
    reason += db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    reason += " (code " + std::to_string(rc) + ")";
    return {outcome, std::move(reason)};
  }
};

using ValueMap = std::map<std::string, int, std::less<>>;

// One open database with the statements the store runs on it, all prepared once.
struct Connection {
  sqlite3* Db = nullptr;
  Statement Select;
  Statement Upsert;
  Statement Remove;
  Statement Begin;
  Statement CommitStatement;
  Statement Rollback;

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Close(false); }

  // `keepEvidence`: a bad file is closed without the checkpoint that would write its log into it, so
  // the file and its log are quarantined as they were found.
  void Close(bool keepEvidence) {
    Select.reset();
    Upsert.reset();
    Remove.reset();
    Begin.reset();
    CommitStatement.reset();
    Rollback.reset();
    if (Db == nullptr) {
      return;
    }
    if (keepEvidence) {
      sqlite3_db_config(Db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    sqlite3_close_v2(Db);
    Db = nullptr;
  }

  Status Exec(const char* sql) {
    const int rc = sqlite3_exec(Db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? Status{} : Status::FromCode(Db, rc, sql);
  }

  Status Prepare(const char* sql, Statement& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(Db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    if (rc == SQLITE_OK) {
      return {};
    }
    Status status = Status::FromCode(Db, rc, sql);
    // Our statements only fail to compile against a foreign table that took the name "prefs".
    if ((rc & 0xff) == SQLITE_ERROR) {
      status.Result = Outcome::Unsound;
      status.Reason = "table prefs is not ours: " + status.Reason;
    }
    return status;
  }

  // Runs a statement to completion; the statement is ready for its next use afterwards.
  Status Run(sqlite3_stmt* statement, std::string_view during) {
    const int rc = sqlite3_step(statement);
    Status status = rc == SQLITE_DONE ? Status{} : Status::FromCode(Db, rc, during);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return status;
  }

  Status JournalMode(std::string& mode) {
    Statement statement;
    if (Status status = Prepare("PRAGMA journal_mode=WAL", statement); !status.Ok()) {
      return status;
    }
    const int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW) {
      return Status::FromCode(Db, rc, "PRAGMA journal_mode=WAL");
    }
    const unsigned char* text = sqlite3_column_text(statement.get(), 0);
    mode = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    return {};
  }

  // integrity_check, not quick_check: quick_check does not compare the key index with the table, and a
  // file whose index has lost a row passes it; every later upsert through that index can then update
  // the wrong row or add a second one, and a saved value is lost. The file is small, the check quick.
  Status IntegrityCheck() {
    Statement statement;
    if (Status status = Prepare("PRAGMA integrity_check", statement); !status.Ok()) {
      return status;
    }
    std::vector<std::string> lines;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(statement.get(), 0);
      // One row may carry many problems separated by newlines; the report is kept to one line.
      std::string_view rest = text != nullptr ? reinterpret_cast<const char*>(text) : "";
      do {
        const std::size_t end = rest.find('\n');
        lines.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      } while (!rest.empty());
    }
    if (rc != SQLITE_DONE) {
      return Status::FromCode(Db, rc, "PRAGMA integrity_check");
    }
    if (lines.size() == 1 && lines.front() == "ok") {
      return {};
    }
    std::string reason = "integrity_check answered";
    for (std::size_t i = 0; i < lines.size() && i < CHECK_LINES_SHOWN; ++i) {
      reason += (i == 0 ? " \"" : "; \"") + lines[i] + "\"";
    }
    if (lines.size() > CHECK_LINES_SHOWN) {
      reason += " and " + std::to_string(lines.size() - CHECK_LINES_SHOWN) + " more lines";
    }
    if (lines.empty()) {
      reason += " nothing";
    }
    return {Outcome::Unsound, std::move(reason)};
  }

  // Reads every row. Rows whose value is not a 32-bit integer are refused (reported, left in the
  // file, and read as absent) rather than clamped: a clamped level or gold amount would look real.
  Status Load(ValueMap& values, const std::filesystem::path& reportPath) {
    values.clear();
    Status status = ReadRows(Select.get(), values, SIZE_MAX, &reportPath);
    sqlite3_reset(Select.get());
    return status;
  }

  // Reads the rows that still read from a file found unsound, straight from the table: a damaged
  // index, a broken rule or a header this store cannot write leave every row readable, a damaged
  // page the rows before it. Nothing is written; refused rows are passed over without a report.
  ValueMap Salvage() {
    ValueMap rows;
    if (Db == nullptr) {
      return rows;
    }
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(Db, SALVAGE_SQL, -1, &raw, nullptr) == SQLITE_OK) {
      Statement statement(raw);
      ReadRows(statement.get(), rows, MAX_SALVAGED_ROWS, nullptr);
    } else {
      sqlite3_finalize(raw);
    }
    return rows;
  }

  // Steps `statement` (key, value) into `values`, at most `maxRows` rows; refused rows are reported
  // against `reportPath` when it is given.
  Status ReadRows(sqlite3_stmt* statement, ValueMap& values, std::size_t maxRows,
                  const std::filesystem::path* reportPath) {
    int rc = SQLITE_OK;
    for (std::size_t rows = 0; rows < maxRows && (rc = sqlite3_step(statement)) == SQLITE_ROW; ++rows) {
      const auto* keyText = static_cast<const char*>(sqlite3_column_blob(statement, 0));
      const int keyBytes = sqlite3_column_bytes(statement, 0);
      std::string key = keyText != nullptr ? std::string(keyText, static_cast<std::size_t>(keyBytes)) : "";
      const int type = sqlite3_column_type(statement, 1);
      if (type != SQLITE_INTEGER) {
        const char* kind = type == SQLITE_FLOAT  ? "a real number"
                           : type == SQLITE_TEXT ? "text"
                           : type == SQLITE_BLOB ? "a blob"
                                                 : "null";
        if (reportPath) {
          Report(*reportPath, "key \"" + key + "\"",
                 std::string("holds ") + kind + ", not an integer; refused, the key reads as absent");
        }
        continue;
      }
      const sqlite3_int64 value = sqlite3_column_int64(statement, 1);
      if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        if (reportPath) {
          Report(*reportPath, "key \"" + key + "\"",
                 "holds " + std::to_string(value) + ", outside 32-bit range; refused, the key reads as absent");
        }
        continue;
      }
      values.insert_or_assign(std::move(key), static_cast<int>(value));
    }
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? Status{} : Status::FromCode(Db, rc, "reading the rows");
  }

  // Opens `target` (a file path) and proves it sound before anything is read from it.
  Status Open(const std::filesystem::path& target, ValueMap& values) {
    Close(false);
    if (Status status = CheckEmptyFile(target); !status.Ok()) {
      return status;
    }
    const int rc = sqlite3_open_v2(target.c_str(), &Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      Status status = Status::FromCode(Db, rc, "open");
      Close(false);
      return status;
    }
    sqlite3_extended_result_codes(Db, 1);
    sqlite3_busy_timeout(Db, BUSY_TIMEOUT_MS);

    // Everything is checked and read before the switch to WAL, which rewrites the header: a bad or
    // foreign file is quarantined exactly as it was found.
    if (Status status = IntegrityCheck(); !status.Ok()) {
      return status;
    }
    // SQLite opens a file read-only, without a word, when its header names a write format newer than
    // it knows (a damaged header, or another program's file). Every commit would then fail for the
    // whole run and no progress would be kept; a file that only lacks write permission is left alone.
    if (sqlite3_db_readonly(Db, "main") == 1) {
      if (access(target.c_str(), W_OK) == 0) {
        return {Outcome::Unsound,
                "opens read-only although the file is writable (its header names a write format "
                "this store cannot write)"};
      }
      return {Outcome::Unwritable, "the file cannot be written"};
    }
    if (Status status = Exec("PRAGMA synchronous=FULL"); !status.Ok()) {
      return status;
    }
    if (Status status = Exec(CREATE_TABLE_SQL); !status.Ok()) {
      return status;
    }
    for (auto [sql, statement] : {std::pair{SELECT_SQL, &Select}, std::pair{UPSERT_SQL, &Upsert},
                                  std::pair{DELETE_SQL, &Remove}, std::pair{"BEGIN IMMEDIATE", &Begin},
                                  std::pair{"COMMIT", &CommitStatement}, std::pair{"ROLLBACK", &Rollback}}) {
      if (Status status = Prepare(sql, *statement); !status.Ok()) {
        return status;
      }
    }
    if (Status status = Load(values, target); !status.Ok()) {
      return status;
    }
    std::string mode;
    if (Status status = JournalMode(mode); !status.Ok()) {
      return status;
    }
    if (mode != "wal") {
      Report(target, "journal_mode",
             "stays \"" + mode + "\" (this file system offers no WAL); commits still wait for the disk");
    }
    return {};
  }

  // An empty file holds no save, and SQLite takes it as a new database without a word. When its log
  // holds something, the log belongs to a file that is gone (SQLite would throw it away): the pair is
  // kept aside. Otherwise the empty file is used, and said so.
  static Status CheckEmptyFile(const std::filesystem::path& target) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(target, ec) || std::filesystem::file_size(target, ec) != 0 || ec) {
      return {};
    }
    std::filesystem::path log = target;
    log += "-wal";
    const std::uintmax_t logBytes = std::filesystem::exists(log, ec) ? std::filesystem::file_size(log, ec) : 0;
    if (!ec && logBytes > 0) {
      return {Outcome::Unsound, "is empty (0 bytes) but its log holds " + std::to_string(logBytes) +
                                    " bytes, which SQLite would throw away"};
    }
    Report(target, "database", "is empty (0 bytes): it holds no saved progress; starting afresh in it");
    return {};
  }

  // Opens `target` for reading only, for a file or folder that cannot be written, and loads its rows.
  // A database in WAL mode needs its shared-memory file, which an unwritable folder cannot hold when
  // it is missing; it is then opened as immutable (no locks, no log: the file as it stands).
  Status OpenReadOnly(const std::filesystem::path& target, ValueMap& values) {
    Status status;
    for (const bool immutable : {false, true}) {
      Close(false);
      const std::string name = immutable ? "file:" + UriPath(target) + "?immutable=1" : target.string();
      const int rc = sqlite3_open_v2(name.c_str(), &Db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
      if (rc != SQLITE_OK) {
        status = Status::FromCode(Db, rc, "open for reading");
        continue;
      }
      sqlite3_extended_result_codes(Db, 1);
      sqlite3_busy_timeout(Db, BUSY_TIMEOUT_MS);
      status = IntegrityCheck();
      if (status.Ok()) {
        status = Prepare(SELECT_SQL, Select);
      }
      if (status.Ok()) {
        status = Load(values, target);
      }
      if (status.Ok() || status.Result == Outcome::Unsound) {
        break;
      }
    }
    Close(false);
    return status;
  }

  // `path` as the path of a file: URI, with the characters that URIs give a meaning escaped.
  static std::string UriPath(const std::filesystem::path& path) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : path.string()) {
      if (c == '%' || c == '?' || c == '#' || c <= ' ' || c >= 0x7f) {
        out += '%';
        out += HEX[c >> 4];
        out += HEX[c & 15];
      } else {
        out += static_cast<char>(c);
      }
    }
    return out;
  }
};

}  // namespace

struct PrefStore::Impl {
  // The database file; empty while the store lives in memory.
  std::filesystem::path FilePath;
  Connection Session;
  // Every value of this run, pending writes included: reads never touch the database.
  ValueMap Cached;
  // Writes since the last successful commit, in key order; none means "delete the key".
  std::map<std::string, std::optional<int>, std::less<>> Pending;
  // A failing commit is reported once, not every frame, until a commit succeeds again.
  bool CommitFailureReported = false;
  // (key, value) pairs already reported as out of range: the game reads some keys every frame.
  std::set<std::pair<std::string, int>, std::less<>> RangeReported;

  void FallBackToMemory() {
    Session.Close(false);
    FilePath.clear();
  }

  Status Commit() {
    Connection& c = Session;
    if (Status status = c.Run(c.Begin.get(), "BEGIN IMMEDIATE"); !status.Ok()) {
      return status;
    }
    for (const auto& [key, value] : Pending) {
      sqlite3_stmt* statement = value ? c.Upsert.get() : c.Remove.get();
      // SQLITE_STATIC: the key outlives the step, which resets the statement before returning.
      sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
      if (value) {
        sqlite3_bind_int(statement, 2, *value);
      }
      if (Status status = c.Run(statement, value ? "upsert" : "delete"); !status.Ok()) {
        RollBack();
        return status;
      }
    }
    if (Status status = c.Run(c.CommitStatement.get(), "COMMIT"); !status.Ok()) {
      RollBack();
      return status;
    }
    return {};
  }

  void RollBack() {
    if (sqlite3_get_autocommit(Session.Db) == 0) {
      Session.Run(Session.Rollback.get(), "ROLLBACK");
    }
  }

  // Moves the bad file aside and reopens a fresh one in its place. On success the fresh database's
  // contents are in `freshValues`, with the rows `salvaged` from the bad file (when given) pending for
  // the next save; on failure the store has fallen back to memory, holding those rows. `state` says
  // when the fault was found: "is not sound" at open, "went bad while in use" later.
  bool ReplaceUnsoundFile(const std::string& reason, std::string_view state, ValueMap& freshValues,
                          const ValueMap* salvaged = nullptr) {
    Session.Close(true);
    std::string error;
    const auto aside = PrefQuarantine::MoveAside(FilePath, std::chrono::system_clock::now(), error);
    if (!aside) {
      Report(FilePath, "database",
             std::string(state) + " (" + reason + ") and could not be moved aside (" + error +
                 "); left untouched, preferences are kept in memory for this run" + Kept(salvaged));
      FallBackToMemory();
      freshValues = salvaged ? *salvaged : ValueMap{};
      return false;
    }
    if (Status status = Session.Open(FilePath, freshValues); !status.Ok()) {
      Report(FilePath, "database",
             std::string(state) + " (" + reason + "); moved aside to " + aside->string() +
                 ", but a fresh database cannot be opened (" + status.Reason +
                 "); preferences are kept in memory for this run" + Kept(salvaged));
      FallBackToMemory();
      freshValues = salvaged ? *salvaged : ValueMap{};
      return false;
    }
    Report(FilePath, "database",
           std::string(state) + " (" + reason + "); moved aside to " + aside->string() +
               ", continuing with a fresh database" + Kept(salvaged));
    if (salvaged) {
      for (const auto& [key, value] : *salvaged) {
        freshValues.insert_or_assign(key, value);
        Pending.insert_or_assign(key, value);
      }
    }
    return true;
  }

  // What a damaged file still held, for its report: "; it keeps the 3 rows that still read:
  // FIGHTER=3, Inventory_GOLD=1250, LEVEL=4". Nothing when no salvage was tried.
  static std::string Kept(const ValueMap* salvaged) {
    if (!salvaged) {
      return "";
    }
    if (salvaged->empty()) {
      return "; no row of it could be read";
    }
    std::string text = "; it keeps the " + std::to_string(salvaged->size()) + " row" +
                       (salvaged->size() == 1 ? "" : "s") + " that still read:";
    std::size_t shown = 0;
    for (const auto& [key, value] : *salvaged) {
      if (shown == SALVAGED_KEYS_SHOWN) {
        text += " and " + std::to_string(salvaged->size() - shown) + " more";
        break;
      }
      text += (shown++ == 0 ? " " : ", ") + key + "=" + std::to_string(value);
    }
    return text;
  }

  void OpenFile(const std::filesystem::path& target) {
    FilePath = target;
    Status status = Session.Open(FilePath, Cached);
    if (status.Result == Outcome::Unsound) {
      // What still reads is kept: a file whose index alone is damaged holds the whole save.
      const ValueMap salvaged = Session.Salvage();
      ReplaceUnsoundFile(status.Reason, "is not sound", Cached, &salvaged);
      Save();
      return;
    }
    if (status.Result == Outcome::Unwritable) {
      // A folder or file that cannot be written still holds the player's save: it is loaded, and the
      // run goes on in memory.
      if (Status read = Session.OpenReadOnly(FilePath, Cached); read.Ok()) {
        Report(FilePath, "database",
               "cannot be written (" + status.Reason +
                   "); the save is loaded, but progress made in this run will "
                   "not be kept");
      } else {
        Report(FilePath, "database",
               "cannot be written (" + status.Reason + ") nor read (" + read.Reason +
                   "); preferences are kept in memory for this run");
        Cached.clear();
      }
      FallBackToMemory();
      return;
    }
    if (!status.Ok()) {
      Report(FilePath, "database",
             "cannot be used (" + status.Reason + "); preferences are kept in memory for this run");
      Cached.clear();
      FallBackToMemory();
    }
  }

  void Save() {
    if (Pending.empty()) {
      return;
    }
    if (Session.Db == nullptr) {
      Pending.clear();
      return;
    }
    Status status = Commit();
    if (status.Result == Outcome::Unsound) {
      // The file went bad while the game ran: quarantine it and write this run's values afresh.
      ValueMap freshValues;
      if (!ReplaceUnsoundFile(status.Reason, "went bad while in use", freshValues)) {
        Pending.clear();
        return;
      }
      Pending.clear();
      for (const auto& [key, value] : Cached) {
        Pending.emplace(key, value);
      }
      status = Commit();
    }
    if (status.Ok()) {
      Pending.clear();
      CommitFailureReported = false;
      return;
    }
    if (!CommitFailureReported) {
      Report(FilePath, "commit",
             status.Reason + "; " + std::to_string(Pending.size()) + " writes stay pending for the next save");
      CommitFailureReported = true;
    }
  }
};

PrefStore::PrefStore(std::unique_ptr<Impl> impl) : Inner(std::move(impl)) {}

PrefStore::~PrefStore() { Inner->Save(); }

std::unique_ptr<PrefStore> PrefStore::Open(const std::filesystem::path& folder) {
  auto impl = std::make_unique<Impl>();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!ec && !std::filesystem::is_directory(folder, ec)) {
    ec = std::make_error_code(std::errc::not_a_directory);
  }
  if (ec) {
    Report(folder, "data folder",
           "cannot be created (" + ec.message() + "); preferences are kept in memory for this run");
  } else {
    impl->OpenFile(folder / FileName);
  }
  return std::unique_ptr<PrefStore>(new PrefStore(std::move(impl)));
}

std::unique_ptr<PrefStore> PrefStore::OpenInMemory() {
  return std::unique_ptr<PrefStore>(new PrefStore(std::make_unique<Impl>()));
}

bool PrefStore::HasKey(std::string_view key) const { return Inner->Cached.find(key) != Inner->Cached.end(); }

std::vector<std::pair<std::string, int>> PrefStore::Values() const {
  return {Inner->Cached.begin(), Inner->Cached.end()};
}

std::optional<int> PrefStore::FindInt(std::string_view key) const {
  const auto found = Inner->Cached.find(key);
  return found != Inner->Cached.end() ? std::optional<int>(found->second) : std::nullopt;
}

int PrefStore::GetInt(std::string_view key, int defaultValue) const { return FindInt(key).value_or(defaultValue); }

int PrefStore::GetIntInRange(std::string_view key, int defaultValue, int minValue, int maxValue) const {
  const int value = GetInt(key, defaultValue);
  const int clamped = std::clamp(value, minValue, maxValue);
  if (clamped != value && Inner->RangeReported.emplace(std::string(key), value).second) {
    Report(Inner->FilePath.empty() ? std::filesystem::path("(memory)") : Inner->FilePath,
           "key \"" + std::string(key) + "\"",
           "holds " + std::to_string(value) + ", outside " + std::to_string(minValue) + ".." +
               std::to_string(maxValue) + "; read as " + std::to_string(clamped));
  }
  return clamped;
}

void PrefStore::SetInt(std::string_view key, int value) {
  if (key.size() > MAX_KEY_BYTES) {
    Report(Inner->FilePath.empty() ? std::filesystem::path("(memory)") : Inner->FilePath, "key",
           std::to_string(key.size()) + " bytes long, more than " + std::to_string(MAX_KEY_BYTES) + "; write refused");
    return;
  }
  const auto found = Inner->Cached.find(key);
  if (found != Inner->Cached.end()) {
    found->second = value;
  } else {
    Inner->Cached.emplace(std::string(key), value);
  }
  const auto pendingFound = Inner->Pending.find(key);
  if (pendingFound != Inner->Pending.end()) {
    pendingFound->second = value;
  } else {
    Inner->Pending.emplace(std::string(key), value);
  }
}

void PrefStore::DeleteKey(std::string_view key) {
  const auto found = Inner->Cached.find(key);
  if (found == Inner->Cached.end()) {
    return;
  }
  Inner->Cached.erase(found);
  const auto pendingFound = Inner->Pending.find(key);
  if (pendingFound != Inner->Pending.end()) {
    pendingFound->second = std::nullopt;
  } else {
    Inner->Pending.emplace(std::string(key), std::nullopt);
  }
}

void PrefStore::Save() { Inner->Save(); }

bool PrefStore::HasPendingWrites() const { return !Inner->Pending.empty(); }

bool PrefStore::WithConnection(const std::function<void(sqlite3& db)>& use) {
  if (Inner->Session.Db == nullptr) {
    return false;
  }
  use(*Inner->Session.Db);
  return true;
}

PrefStore::Backing PrefStore::GetBacking() const {
  return Inner->Session.Db != nullptr ? Backing::File : Backing::Memory;
}

std::optional<std::filesystem::path> PrefStore::DatabasePath() const {
  return Inner->Session.Db != nullptr ? std::optional(Inner->FilePath) : std::nullopt;
}

}  // namespace engine
