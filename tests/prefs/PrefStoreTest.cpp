/*
 * Checks the store of integer preferences, mostly against real SQLite files in a temporary folder.
 * Reads see writes at once, while Save or the store's destruction commits them; a second raw
 * connection or a reopened store shows what reached the file. Other tests damage the database and
 * check that the bad file is moved aside unchanged, that rows which still read come back in a
 * fresh file, and that stderr tells of it in one line. Where no file can be written, the store
 * works from memory.
 */
#include "engine/prefs/PrefStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace {

using engine::PrefStore;
using quorvel_test::ReadFile;
using quorvel_test::TempFolder;
using quorvel_test::WriteFile;

// A second, independent connection to the database file, to see what really reached it.
class RawDb {
 public:
  // sqlite3_open creates a missing file once something is written, which some tests use to build a
  // database before the store sees it.
  explicit RawDb(const std::filesystem::path& file) { sqlite3_open(file.c_str(), &db); }
  // A copy would close the same connection twice.
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;
  ~RawDb() { sqlite3_close(db); }

  // ASSERT_EQ needs a function returning void and leaves just this one, so the calling test goes
  // on after a failure.
  void Exec(const std::string& sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  }
  // The value stored under `key`, or none.
  std::optional<long long> Value(const std::string& key) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr);
    // The length is passed in bytes, so a key with a NUL inside is looked up whole.
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<long long> result;
    if (sqlite3_step(statement) == SQLITE_ROW) {
      result = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    return result;
  }
  // The first column of the first row as text, or an empty string when there is no row. That
  // column must not be NULL, for which SQLite answers a null pointer.
  std::string Text(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    std::string result;
    if (sqlite3_step(statement) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    return result;
  }

 private:
  sqlite3* db = nullptr;
};

class PrefStoreFile : public ::testing::Test {
 protected:
  std::filesystem::path DbFile() const { return folder / std::string(PrefStore::FileName); }

  // The files that a bad database was moved to, in name order.
  std::vector<std::filesystem::path> AsideFiles(const std::string& suffix = "") const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      const std::string name = entry.path().filename().string();
      const bool isCompanion = name.ends_with("-wal") || name.ends_with("-shm");
      // Without a suffix, the -wal and -shm files moved along with a database are left out, so the
      // count is one per bad database; with a suffix, just those companions are found.
      if (name.starts_with("prefs.sqlite.corrupt-") && (suffix.empty() ? !isCompanion : name.ends_with(suffix))) {
        found.push_back(entry.path());
      }
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  // A real database of many pages, written and closed by the store itself.
  void WriteLargeDatabase() {
    // Nothing calls Save: the store commits when it goes out of scope. Closing the last connection
    // also folds the log into the main file, so the damage functions can work on that file alone.
    auto store = PrefStore::Open(folder.Path());
    for (int i = 0; i < 3000; ++i) {
      // Starting at 100000 gives every key the same length, and each value can be worked out from
      // its key.
      store->SetInt("key" + std::to_string(100000 + i), i);
    }
  }

  TempFolder folder;
};

TEST(PrefStore, ReadsSeeWritesBeforeTheyAreSaved) {
  TempFolder folder;
  // Both kinds of store go through the same steps, so memory and file cannot drift apart in
  // behaviour.
  std::unique_ptr<PrefStore> stores[] = {PrefStore::OpenInMemory(), PrefStore::Open(folder.Path())};
  for (auto& store : stores) {
    EXPECT_FALSE(store->HasKey("LEVEL"));
    EXPECT_EQ(store->GetInt("LEVEL", 1), 1);
    EXPECT_EQ(store->FindInt("LEVEL"), std::nullopt);

    store->SetInt("LEVEL", 4);
    store->SetInt("LEVEL", 5);
    EXPECT_TRUE(store->HasKey("LEVEL"));
    EXPECT_EQ(store->GetInt("LEVEL", 1), 5);
    EXPECT_TRUE(store->HasPendingWrites());

    store->DeleteKey("LEVEL");
    // Deleting a key that was not set is allowed and changes nothing.
    store->DeleteKey("NEVER_SET");
    EXPECT_FALSE(store->HasKey("LEVEL"));
    EXPECT_EQ(store->GetInt("LEVEL", 7), 7);
    store->Save();
    EXPECT_FALSE(store->HasPendingWrites());
  }
}

TEST_F(PrefStoreFile, ValuesSurviveCloseAndReopen) {
  {
    auto store = PrefStore::Open(folder.Path());
    EXPECT_EQ(store->GetBacking(), PrefStore::Backing::File);
    EXPECT_EQ(store->DatabasePath(), DbFile());
    store->SetInt("Inventory_GOLD", 1250);
    store->SetInt("min", INT_MIN);
    store->SetInt("max", INT_MAX);
    store->SetInt("zero", 0);
    store->SetInt("gone", 3);
    store->Save();
    store->DeleteKey("gone");
    // Destroyed with the delete still pending: closing commits it.
  }
  auto store = PrefStore::Open(folder.Path());
  EXPECT_EQ(store->GetInt("Inventory_GOLD", 0), 1250);
  EXPECT_EQ(store->GetInt("min", 0), INT_MIN);
  EXPECT_EQ(store->GetInt("max", 0), INT_MAX);
  // FindInt tells a stored zero from a missing key, which GetInt with a default of 0 could not.
  EXPECT_EQ(store->FindInt("zero"), 0);
  EXPECT_FALSE(store->HasKey("gone"));
  EXPECT_FALSE(store->HasPendingWrites());
}

TEST_F(PrefStoreFile, SaveCommitsForASecondConnection) {
  auto store = PrefStore::Open(folder.Path());
  RawDb other(DbFile());
  // The log mode is recorded in the file itself, so any connection sees it. It lets this one read
  // while the store is open.
  EXPECT_EQ(other.Text("PRAGMA journal_mode"), "wal");

  store->SetInt("FIGHTER", 3);
  // Outstanding writes are held in the store and not in an open transaction.
  EXPECT_EQ(other.Value("FIGHTER"), std::nullopt) << "nothing reaches the file before Save()";
  store->Save();
  EXPECT_EQ(other.Value("FIGHTER"), 3);

  store->DeleteKey("FIGHTER");
  store->Save();
  EXPECT_EQ(other.Value("FIGHTER"), std::nullopt);
}

TEST_F(PrefStoreFile, SavedWritesSurviveACrashAndUnsavedOnesDoNot) {
  auto store = PrefStore::Open(folder.Path());
  store->SetInt("LEVEL", 8);
  store->Save();
  store->SetInt("Inventory_GOLD", 500);
  // The files as a crash would leave them: the store is still open, its log not yet checkpointed.
  TempFolder crashed;
  for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm"}) {
    if (std::filesystem::exists(folder / name)) {
      std::filesystem::copy_file(folder / name, crashed / name);
    }
  }
  // Without the log in the copy, the save would already be in the main file and the test would not
  // show any recovery.
  ASSERT_TRUE(std::filesystem::exists(crashed / "prefs.sqlite-wal"));
  auto recovered = PrefStore::Open(crashed.Path());
  EXPECT_EQ(recovered->GetInt("LEVEL", 1), 8);
  EXPECT_FALSE(recovered->HasKey("Inventory_GOLD"));
}

TEST_F(PrefStoreFile, KeysWithQuotesOrSqlRoundTrip) {
  const std::vector<std::string> keys = {
      "it's",        "\"quoted\"", "'); DROP TABLE prefs; --",     "a' OR '1'='1", "",
      "line\nbreak", "ключ",       std::string("nul\0inside", 10), "%_*?",
  };
  {
    auto store = PrefStore::Open(folder.Path());
    // Each key gets a value of its own, so two keys mixed up or merged would show.
    for (std::size_t i = 0; i < keys.size(); ++i) {
      store->SetInt(keys[i], static_cast<int>(i) + 10);
    }
    store->Save();
  }
  RawDb other(DbFile());
  // The count proves that the table survived the hostile keys and that no key was stored twice or
  // cut into another.
  EXPECT_EQ(other.Text("SELECT count(*) FROM prefs"), std::to_string(keys.size()));
  auto store = PrefStore::Open(folder.Path());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(store->FindInt(keys[i]), static_cast<int>(i) + 10) << "key " << keys[i];
  }
  EXPECT_FALSE(store->HasKey("nul")) << "a key is not cut at an embedded NUL";
}

TEST_F(PrefStoreFile, AnEmptyFileIsSaidAndUsedButNotWhenItsLogHoldsASave) {
  WriteFile(DbFile(), "");
  testing::internal::CaptureStderr();
  {
    auto store = PrefStore::Open(folder.Path());
    EXPECT_EQ(store->GetBacking(), PrefStore::Backing::File);
    EXPECT_FALSE(store->HasKey("LEVEL"));
    store->SetInt("LEVEL", 2);
  }
  const std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find("is empty (0 bytes): it holds no saved progress"), std::string::npos) << messages;
  EXPECT_TRUE(AsideFiles().empty()) << "nothing in it to keep";
  // The temporary store lives to the end of the statement, long enough for the read.
  EXPECT_EQ(PrefStore::Open(folder.Path())->GetInt("LEVEL", 1), 2);

  // An empty file beside a log with a save in it: SQLite would throw the log away; both are kept.
  std::filesystem::remove(DbFile());
  WriteFile(DbFile(), "");
  // Not a real log: what matters is that it is not empty and that its bytes can be recognised
  // afterwards.
  WriteFile(folder / "prefs.sqlite-wal", "a log with frames in it");
  testing::internal::CaptureStderr();
  PrefStore::Open(folder.Path());
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(AsideFiles("-wal").size(), 1u);
  EXPECT_EQ(ReadFile(AsideFiles("-wal")[0]), "a log with frames in it");
}

TEST_F(PrefStoreFile, ASaveInAFolderThatCannotBeWrittenIsLoadedAndTheRunSaysItWillNotBeKept) {
  {
    auto store = PrefStore::Open(folder.Path());
    store->SetInt("LEVEL", 7);
    store->SetInt("Inventory_GOLD", 1250);
  }
  // The folder and the file are made read-only, and the store opened by a user who cannot write them
  // (permissions do not stop root, so a root run drops to "nobody" in a child process first).
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                  std::filesystem::perms::group_exec |
                                                  std::filesystem::perms::others_read |
                                                  std::filesystem::perms::others_exec);
  std::filesystem::permissions(DbFile(), std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
  // The database moves to a subfolder that is made read-only last, because the rename needs write
  // access there. The permissions set above let another user pass through the outer folder and
  // read the file.
  const std::filesystem::path data = folder / "data";
  std::filesystem::create_directory(data);
  std::filesystem::rename(DbFile(), data / "prefs.sqlite");
  std::filesystem::permissions(data, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                         std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                         std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
  // The block runs in a child process, so giving up root there does not touch the other tests. The
  // group is changed before the user, since a process without root may no longer change it. Exit
  // code 3 means the user could not be changed, 4 that the save was not loaded, 5 that the store
  // does not say it is in memory, and 6 that a new value is not read back. The pattern is matched
  // against the child's stderr.
  EXPECT_EXIT(
      {
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(3);
        auto store = PrefStore::Open(data);
        if (store->GetInt("LEVEL", 1) != 7 || store->GetInt("Inventory_GOLD", 0) != 1250) std::_Exit(4);
        if (store->GetBacking() != PrefStore::Backing::Memory) std::_Exit(5);
        store->SetInt("LEVEL", 8);
        store->Save();
        std::_Exit(store->GetInt("LEVEL", 1) == 8 ? 0 : 6);
      },
      ::testing::ExitedWithCode(0),
      "cannot be written .*the save is loaded, but progress made in this run will not be kept");
  // Write access is needed again to delete what is in the folder.
  std::filesystem::permissions(data, std::filesystem::perms::owner_all);
}

// How much of a damaged file's save still reads, and so comes back in the fresh store.
enum class Kept { Nothing, Some, All };

// Each way a file can be bad, how to make it so from a sound database of many pages, and what of
// its rows still reads.
struct Damage {
  // Becomes part of the test's name, so it must be unique and hold just letters, digits or
  // underscores.
  const char* name;
  void (*apply)(const std::filesystem::path& file);
  Kept kept;
};

// The seed is fixed, so every run gets the same bytes; they lack the header text that marks an
// SQLite file.
void RandomBytes(const std::filesystem::path& file) {
  std::mt19937 random(7);
  std::string bytes(8192, '\0');
  for (char& byte : bytes) {
    byte = static_cast<char>(random());
  }
  WriteFile(file, bytes);
}

void Truncate(const std::filesystem::path& file) {
  // The extra 1000 bytes make the cut fall inside a page of 4096 bytes, whether the number of
  // pages was odd or even.
  std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2 + 1000);
}

// The header stays, the schema page after it is noise.
void ScrambleSchema(const std::filesystem::path& file) {
  std::string bytes = ReadFile(file);
  std::mt19937 random(11);
  // SQLite's file header is the first 100 bytes; the rest of the first 4096-byte page holds the
  // schema.
  for (std::size_t i = 100; i < 4096; ++i) {
    bytes[i] = static_cast<char>(random());
  }
  WriteFile(file, bytes);
}

// The schema is fine and the file opens; one data page in the middle is overwritten.
void DamagePage(const std::filesystem::path& file) {
  std::string bytes = ReadFile(file);
  const std::size_t page = bytes.size() / 4096 / 2;
  // The page's first 100 bytes stay, its own header among them, and the next 500 are ruined. In a
  // file of 40 pages that is page 20, bytes 82020 to 82519.
  for (std::size_t i = page * 4096 + 100; i < page * 4096 + 600; ++i) {
    bytes[i] = '\xff';
  }
  WriteFile(file, bytes);
}

// Every page is well formed and every row reads, but a row breaks the table's NOT NULL rule.
void BreakConstraint(const std::filesystem::path& file) {
  RawDb db(file);
  // Lets the stored table definition be edited as text. The NOT NULL rule is taken out, a NULL is
  // inserted, and the rule is put back over it.
  db.Exec("PRAGMA writable_schema=ON");
  db.Exec(
      "UPDATE sqlite_schema SET sql='CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER)' "
      "WHERE name='prefs'");
  // Makes this connection read the edited definition again; with the one it had loaded, the insert
  // below would be refused.
  db.Exec("PRAGMA writable_schema=RESET");
  db.Exec("INSERT INTO prefs VALUES('broken', NULL)");
  db.Exec("PRAGMA writable_schema=ON");
  db.Exec(
      "UPDATE sqlite_schema SET sql='CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)' "
      "WHERE name='prefs'");
}

// Every page is well formed, but one row's key in the table is not the key its index entry holds: a
// quick check passes the file, and a write found through the index lands on the wrong row.
void IndexDisagreesWithTable(const std::filesystem::path& file) {
  std::string bytes = ReadFile(file);
  for (std::size_t page = 4096; page < bytes.size(); page += 4096) {
    // The search can run on into later pages, hence the check against the page's end, which also
    // rules out a key not found.
    const std::size_t at = bytes.find("key1", page);
    if (bytes[page] == '\x0d' && at < page + 4096) {  // a leaf page of a table, with a key on it
      // Turns "key1..." into "kez1..." in the table, while the index still has the old spelling.
      // The length stays the same, so the page remains well formed.
      bytes[at + 2] = 'z';
      break;
    }
  }
  WriteFile(file, bytes);
}

// The header names a write format newer than this SQLite's: the file reads, but cannot be written.
void WriteFormatFromTheFuture(const std::filesystem::path& file) {
  std::string bytes = ReadFile(file);
  // Byte 18 of the header is the write version, of which SQLite knows 1 and 2. The read version in
  // byte 19 is left alone, so reading still works.
  bytes[18] = 3;
  WriteFile(file, bytes);
}

// A sound database of another program that happens to use the name.
void ForeignTable(const std::filesystem::path& file) {
  // Removing a file that is not there is no error, so this also works in an empty folder.
  std::filesystem::remove(file);
  RawDb db(file);
  db.Exec("CREATE TABLE prefs(name TEXT, amount REAL)");
  db.Exec("INSERT INTO prefs VALUES('volume', 0.5)");
}

class PrefStoreBadFile : public PrefStoreFile, public ::testing::WithParamInterface<Damage> {};

TEST_P(PrefStoreBadFile, IsMovedAsideWithItsLogsAndAFreshStoreWorks) {
  WriteLargeDatabase();
  GetParam().apply(DbFile());
  if (std::string(GetParam().name) == "FailsQuickCheck") {
    // The check must be what refuses this file: plain reads of it succeed.
    RawDb db(DbFile());
    // The 3000 rows of the large database and the one with the NULL.
    EXPECT_EQ(db.Text("SELECT count(*) FROM prefs"), "3001");
  }
  const std::string badBytes = ReadFile(DbFile());
  // Planted after the damage and before the store opens, to show that the companions move aside
  // with their database instead of being applied to the fresh one.
  WriteFile(folder / "prefs.sqlite-wal", "old log");
  WriteFile(folder / "prefs.sqlite-shm", "old index");

  testing::internal::CaptureStderr();
  // The rows of the damaged file that still read (the large database holds key100000..key102999).
  auto rowsKept = [](const PrefStore& store) {
    int n = 0;
    // The default of -1 equals no index, so a missing key is not counted; neither is a row that
    // came back with a wrong value.
    for (int i = 0; i < 3000; ++i) n += store.GetInt("key" + std::to_string(100000 + i), -1) == i;
    return n;
  };
  {
    auto store = PrefStore::Open(folder.Path());
    EXPECT_EQ(store->GetBacking(), PrefStore::Backing::File);
    const int kept = rowsKept(*store);
    switch (GetParam().kept) {
      case Kept::Nothing:
        EXPECT_EQ(kept, 0);
        break;
      case Kept::Some:
        EXPECT_GT(kept, 0);
        EXPECT_LT(kept, 3000);
        break;
      // A damaged index leaves every row; the one whose key was damaged comes back under that key.
      case Kept::All:
        // 2999 and not 3000, because one key may have come back spelled differently.
        EXPECT_GE(kept, 2999);
        break;
    }
    store->SetInt("LEVEL", 9);
  }
  const std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find(GetParam().kept == Kept::Nothing ? "no row of it could be read" : "that still read:"),
            std::string::npos)
      << messages;

  const auto aside = AsideFiles();
  ASSERT_EQ(aside.size(), 1u) << messages;
  EXPECT_EQ(ReadFile(aside[0]), badBytes) << "the bad file is kept as it was found";
  ASSERT_EQ(AsideFiles("-wal").size(), 1u);
  EXPECT_EQ(ReadFile(AsideFiles("-wal")[0]), "old log");
  EXPECT_EQ(AsideFiles("-shm").size(), 1u);

  std::size_t reports = 0;
  for (std::size_t at = messages.find("moved aside"); at != std::string::npos;
       at = messages.find("moved aside", at + 1)) {
    ++reports;
  }
  EXPECT_EQ(reports, 1u) << messages;
  // Moving the file, its companions and the rows rescued are told together, not in a message for
  // each.
  EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << "one line: " << messages;
  EXPECT_NE(messages.find(DbFile().string()), std::string::npos) << messages;
  EXPECT_NE(messages.find(aside[0].string()), std::string::npos) << messages;

  testing::internal::CaptureStderr();
  auto reopened = PrefStore::Open(folder.Path());
  EXPECT_EQ(reopened->GetInt("LEVEL", 1), 9);
  // Compares two answers: nothing was rescued exactly when the reopened store finds none of the
  // rows.
  EXPECT_EQ(GetParam().kept == Kept::Nothing, rowsKept(*reopened) == 0) << "what was kept is in the fresh file";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the fresh file is sound";
}

// The last argument names each case after its damage, so a failing one reads as ".../Truncated"
// and not as a number.
INSTANTIATE_TEST_SUITE_P(Damages, PrefStoreBadFile,
                         ::testing::Values(Damage{"RandomBytes", RandomBytes, Kept::Nothing},
                                           Damage{"Truncated", Truncate, Kept::Nothing},
                                           Damage{"ScrambledSchema", ScrambleSchema, Kept::Nothing},
                                           Damage{"DamagedPage", DamagePage, Kept::Some},
                                           Damage{"FailsQuickCheck", BreakConstraint, Kept::All},
                                           Damage{"IndexDisagreesWithTable", IndexDisagreesWithTable, Kept::All},
                                           Damage{"WriteFormatFromTheFuture", WriteFormatFromTheFuture, Kept::All},
                                           Damage{"ForeignTable", ForeignTable, Kept::Nothing}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefStoreFile, ForeignDatabaseIsQuarantinedByteForByte) {
  // A rollback-journal database with no logs beside it: the store must not switch it to WAL (which
  // rewrites its header) before finding out that it is not ours.
  ForeignTable(DbFile());
  // Taken before the store opens the file; a change of journal mode would already show as
  // different bytes.
  const std::string original = ReadFile(DbFile());
  testing::internal::CaptureStderr();
  PrefStore::Open(folder.Path());
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(AsideFiles().size(), 1u);
  EXPECT_EQ(ReadFile(AsideFiles()[0]), original);
}

TEST_F(PrefStoreFile, FileThatGoesBadWhileInUseIsReplacedWithThisRunsValues) {
  WriteLargeDatabase();
  auto store = PrefStore::Open(folder.Path());
  store->SetInt("LEVEL", 6);
  store->Save();
  {
    // Another writer makes the store drop its page cache; then every data page is overwritten.
    RawDb other(DbFile());
    other.Exec("CREATE TABLE other(x)");
  }
  std::string bytes = ReadFile(DbFile());
  // The first three pages stay as they are, so the header still looks right and the damage is met
  // further in.
  for (std::size_t i = 3 * 4096; i < bytes.size(); ++i) {
    bytes[i] = '\xff';
  }
  WriteFile(DbFile(), bytes);

  // Changing a stored row makes the next Save go through the overwritten pages.
  store->SetInt("key101500", -5);
  testing::internal::CaptureStderr();
  store->Save();
  const std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find("went bad while in use"), std::string::npos) << messages;
  EXPECT_EQ(AsideFiles().size(), 1u);
  EXPECT_EQ(store->GetBacking(), PrefStore::Backing::File);
  EXPECT_FALSE(store->HasPendingWrites());
  // Closes the replacement file, so that the values below are read from disk by a new store.
  store.reset();

  auto reopened = PrefStore::Open(folder.Path());
  EXPECT_EQ(reopened->GetInt("LEVEL", 1), 6);
  EXPECT_EQ(reopened->GetInt("key101500", 0), -5);
  // This key was loaded but not written in this run, so the replacement must hold everything the
  // store knew and not just its pending writes.
  EXPECT_EQ(reopened->GetInt("key102999", 0), 2999);
}

TEST_F(PrefStoreFile, ASecondBadFileDoesNotReplaceTheFirst) {
  testing::internal::CaptureStderr();
  WriteFile(DbFile(), "first bad file, long enough to be looked at by sqlite: .................................");
  PrefStore::Open(folder.Path());
  WriteFile(folder / "prefs.sqlite-wal", "stale");
  // Overwrites the fresh database that the first open left under the name.
  WriteFile(DbFile(), "second bad file, long enough to be looked at by sqlite: ................................");
  PrefStore::Open(folder.Path());
  testing::internal::GetCapturedStderr();

  const auto aside = AsideFiles();
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::string> contents = {ReadFile(aside[0]).substr(0, 5), ReadFile(aside[1]).substr(0, 6)};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents[0], "first");
  EXPECT_EQ(contents[1], "second");
}

TEST_F(PrefStoreFile, ValuesOutsideThirtyTwoBitsAreRefusedNotClamped) {
  {
    RawDb db(DbFile());
    db.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
    // SQLite keeps a type for each value, so text and fractions fit in an INTEGER column.
    // 4294967296 is 2^32 and would become 0 if cut to 32 bits; -2147483649 is one below the
    // smallest int and would wrap to the largest. -2147483648 is the smallest int itself and must
    // be taken.
    db.Exec(
        "INSERT INTO prefs VALUES('big', 4294967296), ('small', -2147483649), ('text', 'abc'), "
        "('real', 1.5), ('fine', -2147483648)");
  }
  testing::internal::CaptureStderr();
  auto store = PrefStore::Open(folder.Path());
  const std::string messages = testing::internal::GetCapturedStderr();
  for (const char* key : {"big", "small", "text", "real"}) {
    // A refused row counts as missing, so callers get their default and not a value that was never
    // saved.
    EXPECT_FALSE(store->HasKey(key)) << key;
    EXPECT_NE(messages.find(std::string("key \"") + key + "\""), std::string::npos) << messages;
  }
  EXPECT_EQ(store->FindInt("fine"), INT_MIN);
  EXPECT_TRUE(AsideFiles().empty()) << "one odd row does not make the file unsound";
}

TEST_F(PrefStoreFile, FolderThatCannotBeCreatedFallsBackToMemory) {
  WriteFile(folder / "plain-file", "x");
  testing::internal::CaptureStderr();
  // The path leads through a plain file, so creating the folder fails for any user, root included.
  auto store = PrefStore::Open(folder / "plain-file" / "quorvel");
  const std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find("plain-file"), std::string::npos) << messages;
  EXPECT_EQ(store->GetBacking(), PrefStore::Backing::Memory);
  // No path is given in memory, so callers must be ready for none.
  EXPECT_EQ(store->DatabasePath(), std::nullopt);
  store->SetInt("Sound", 0);
  store->Save();
  EXPECT_EQ(store->GetInt("Sound", 1), 0);
}

TEST_F(PrefStoreFile, DatabaseInPlaceOfAFileIsLeftAloneAndMemoryIsUsed) {
  // A directory under the database's name cannot be opened, but it is no damaged database either,
  // so it is not moved aside.
  std::filesystem::create_directory(DbFile());
  testing::internal::CaptureStderr();
  auto store = PrefStore::Open(folder.Path());
  const std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_EQ(store->GetBacking(), PrefStore::Backing::Memory);
  EXPECT_NE(messages.find("cannot be used"), std::string::npos) << messages;
  EXPECT_TRUE(std::filesystem::is_directory(DbFile()));
  EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(PrefStoreFile, CommitBlockedByAnotherWriterStaysPendingUntilTheNextSave) {
  auto store = PrefStore::Open(folder.Path());
  RawDb other(DbFile());
  // Takes the write lock at once without writing anything, so the store's commit finds the
  // database busy.
  other.Exec("BEGIN IMMEDIATE");
  store->SetInt("GUNNER", 4);

  testing::internal::CaptureStderr();
  store->Save();
  // A second failure of the same kind must not add another line.
  store->Save();
  const std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << "reported once: " << messages;
  EXPECT_TRUE(store->HasPendingWrites());
  // The value is still read from the store although the file does not have it.
  EXPECT_EQ(store->GetInt("GUNNER", 1), 4);

  other.Exec("COMMIT");
  // No new SetInt is needed: the write that failed was kept and goes out now.
  store->Save();
  EXPECT_FALSE(store->HasPendingWrites());
  EXPECT_EQ(other.Value("GUNNER"), 4);
}

}  // namespace
