// A player never loses a committed save, whenever the game dies. `quorvel save-stress` saves through
// the real preference API and reports each committed save; it is killed with SIGKILL at random
// moments, again and again on the same data folder, and after every kill the database must open, pass
// PRAGMA integrity_check, and hold exactly the state of one save no older than the last one reported.
// QUORVEL_KILL_RUNS sets the number of kills (default 40), QUORVEL_KILL_SEED the kill points' seed.
//
// SIGKILL ends the process, not the machine: what was written reaches the disk through the page cache
// whatever happens to the process, so this checks the order and atomicity of the commits, not fsync.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/SaveStress.h"
#include "engine/prefs/PrefStore.h"
#include "tests/prefs/TempFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

long EnvNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

// The save-stress child with its report on a pipe and its stderr in a file.
class StressChild {
 public:
  StressChild(const fs::path& dataFolder, const fs::path& errorLog) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    std::string binary = QUORVEL_BINARY, command = "save-stress", flag = "--data-dir", folder = dataFolder.string();
    char* argv[] = {binary.data(), command.data(), flag.data(), folder.data(), nullptr};
    if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out = fds[0];
  }
  StressChild(const StressChild&) = delete;
  StressChild& operator=(const StressChild&) = delete;
  ~StressChild() {
    if (pid > 0) Kill();
    if (out >= 0) close(out);
  }

  bool Started() const { return pid > 0 && out >= 0; }

  // Reads reports until `count` have come or `deadline` has passed; false when the child ended first.
  bool ReadUntil(int count, Clock::time_point deadline) {
    while (reports < count) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return true;
      pollfd p{out, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      if (!ReadSome()) return false;
    }
    return true;
  }

  // Kills the child, collects what it had reported before dying, and answers how it ended.
  int Kill() {
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    while (ReadSome()) {
    }
    return status;
  }

  int reports = 0;
  int lastReported = -1;  // the last save number reported, -1 while none
  Clock::time_point firstReportAt;

 private:
  // One read from the pipe; whole lines are reports. False at the end of the stream.
  bool ReadSome() {
    char buffer[4096];
    const ssize_t n = read(out, buffer, sizeof buffer);
    if (n <= 0) return false;
    pendingText.append(buffer, static_cast<size_t>(n));
    for (size_t end; (end = pendingText.find('\n')) != std::string::npos; pendingText.erase(0, end + 1)) {
      lastReported = std::stoi(pendingText.substr(0, end));
      if (reports++ == 0) firstReportAt = Clock::now();
    }
    return true;
  }

  pid_t pid = -1;
  int out = -1;
  std::string pendingText;  // a line the child had not finished writing when it died does not count
};

// What a database file holds, read without changing it (no checkpoint, the log stays for the next run).
struct DiskState {
  std::string integrity;
  std::map<std::string, long long> values;
  std::string error;
};

DiskState ReadDisk(const fs::path& file) {
  DiskState state;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    state.error = std::string("open: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return state;
  }
  auto query = [&](const char* sql, auto&& row) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
      state.error = std::string(sql) + ": " + sqlite3_errmsg(db);
      return;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) row(statement);
    sqlite3_finalize(statement);
  };
  query("PRAGMA integrity_check",
        [&](sqlite3_stmt* s) { state.integrity += reinterpret_cast<const char*>(sqlite3_column_text(s, 0)); });
  query("SELECT key, value FROM prefs", [&](sqlite3_stmt* s) {
    state.values[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] = sqlite3_column_int64(s, 1);
  });
  sqlite3_close(db);
  return state;
}

// The save number whose full state the disk holds, or none when it holds no save's state exactly.
std::optional<int> SaveOnDisk(const DiskState& disk) {
  const auto gold = disk.values.find("Inventory_GOLD");
  const int n = gold == disk.values.end() ? 0 : static_cast<int>(gold->second);
  std::map<std::string, long long> expected;
  for (const quorvel::StressValue& v : quorvel::SaveStressState(n))
    if (v.Value) expected[v.Key] = *v.Value;
  return expected == disk.values ? std::optional<int>(n) : std::nullopt;
}

std::vector<fs::path> MovedAside(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) found.push_back(entry.path());
  return found;
}

TEST(SaveKill, EveryKillLeavesASoundDatabaseWithTheLastCommittedSave) {
  const long runs = EnvNumber("QUORVEL_KILL_RUNS", 40);
  const auto seed = static_cast<unsigned>(EnvNumber("QUORVEL_KILL_SEED", 1));
  std::mt19937 random(seed);
  quorvel_test::TempFolder scratch;
  const fs::path folder = scratch / "data";
  const fs::path errorLog = scratch / "stderr.txt";
  const fs::path file = folder / std::string(engine::PrefStore::FileName);

  int committed = 0;  // the newest save known to be on disk
  long killedBeforeFirstReport = 0, unreportedSavesFound = 0, totalReports = 0, checkpointed = 0;
  fs::file_time_type mainFileWritten{};
  auto firstReportTime = std::chrono::microseconds(20000);
  for (long run = 0; run < runs; ++run) {
    SCOPED_TRACE("kill " + std::to_string(run + 1) + " of " + std::to_string(runs) + ", seed " + std::to_string(seed));
    StressChild child(folder, errorLog);
    ASSERT_TRUE(child.Started());
    const auto started = Clock::now();
    // A quarter of the kills fall while the child starts and opens the database (and recovers its
    // log); the rest after some saves, at a moment within a save.
    if (random() % 4 == 0) {
      std::uniform_int_distribution<long> within(0, firstReportTime.count());
      ASSERT_TRUE(child.ReadUntil(1, started + std::chrono::microseconds(within(random))))
          << "save-stress ended by itself: " << quorvel_test::ReadFile(errorLog);
    } else {
      ASSERT_TRUE(
          child.ReadUntil(std::uniform_int_distribution<int>(1, 80)(random), started + std::chrono::seconds(30)))
          << "save-stress ended by itself: " << quorvel_test::ReadFile(errorLog);
      firstReportTime = std::chrono::duration_cast<std::chrono::microseconds>(child.firstReportAt - started) / 2 +
                        firstReportTime / 2;
      std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 1000)(random)));
    }
    const int status = child.Kill();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "save-stress ended by itself: " << quorvel_test::ReadFile(errorLog);
    totalReports += child.reports;
    if (child.reports == 0) ++killedBeforeFirstReport;
    const int reported = std::max(committed, child.lastReported);

    // Killed before its first commit, the child may have left no file, or one without the table yet.
    const bool nothingYet = reported == 0;
    if (nothingYet && !fs::exists(file)) continue;
    // Commits go to the write-ahead log; the database file itself changes only when the log is copied
    // back into it (a checkpoint, after about a thousand pages of log).
    std::error_code ec;
    if (const auto written = fs::last_write_time(file, ec); !ec && written != mainFileWritten) {
      mainFileWritten = written;
      ++checkpointed;
    }
    const DiskState disk = ReadDisk(file);
    ASSERT_EQ(disk.integrity, "ok");
    if (nothingYet && disk.error.find("no such table") != std::string::npos) continue;
    ASSERT_EQ(disk.error, "");
    const std::optional<int> onDisk = SaveOnDisk(disk);
    ASSERT_TRUE(onDisk.has_value()) << "the database holds no single save's state";
    // The save in flight when the child died may have committed without its report.
    ASSERT_GE(*onDisk, reported) << "a save reported as committed was lost";
    ASSERT_LE(*onDisk, reported + 1) << "more saves on disk than the child made";
    if (*onDisk > reported) ++unreportedSavesFound;
    committed = *onDisk;
    ASSERT_TRUE(MovedAside(folder).empty()) << "a killed save made the store think its file was bad";
  }

  // The game itself opens what the kills left, without moving anything aside.
  const std::unique_ptr<engine::PrefStore> store = engine::PrefStore::Open(folder);
  EXPECT_EQ(store->GetBacking(), engine::PrefStore::Backing::File);
  EXPECT_EQ(store->GetInt("Inventory_GOLD", 0), committed);
  EXPECT_TRUE(MovedAside(folder).empty());
  std::printf(
      "save-kill: %ld kills (%ld before the first report), %ld saves reported, %ld unreported saves found "
      "committed, %ld runs that changed the database file itself (checkpoints), last save %d, seed %u\n",
      runs, killedBeforeFirstReport, totalReports, unreportedSavesFound, checkpointed, committed, seed);
}

}  // namespace
