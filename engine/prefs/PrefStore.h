#pragma once
// The game's persistent key-value store: integer values under string keys, kept in one SQLite
// database file ("prefs.sqlite") in the data folder.
//
// Writes are gathered in memory and committed together by Save(); reads always see the latest write,
// committed or not. The engine calls Save() at the end of every frame and at shutdown; game code calls
// it right after a write that must survive a crash ("save at once"). Destroying the store commits what
// is pending.
//
// A database file that is not sound (not a database, truncated, scrambled, a damaged page, a failed
// integrity check, a foreign table of the same name, a header that SQLite opens only read-only, an
// empty file beside a log that holds a save) is never used and never overwritten: the rows of its
// table that still read are taken first (a damaged index alone leaves all of them), then it is moved
// aside with its "-wal" and "-shm" files to "prefs.sqlite.corrupt-<UTC timestamp>", and a fresh
// database takes its place holding those rows; one line on stderr says so, with the rows kept. An
// empty file (0 bytes) holds no save; it is used, and said so. A single row whose value is not a
// 32-bit integer (written by another program) is refused rather than clamped: reported, left in the
// file, and read as absent. When the file or its folder cannot be written the save in it is still
// read; the store says that progress will not be kept and keeps its values in memory for the run,
// as it does when the folder cannot be made at all.
//
// Main thread only.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;

namespace engine {

class PrefStore {
 public:
  // Where the values live for this run.
  enum class Backing {
    File,    // the database file in the data folder
    Memory,  // nothing reaches the disk: asked for, or the folder or file could not be written
  };

  // Opens "prefs.sqlite" in `folder`, creating the folder and the file when missing. Never fails:
  // the store falls back to memory (reported on stderr) when the folder cannot be used.
  static std::unique_ptr<PrefStore> Open(const std::filesystem::path& folder);
  // A store that never touches the disk, for tests and throw-away runs.
  static std::unique_ptr<PrefStore> OpenInMemory();

  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;
  ~PrefStore();

  bool HasKey(std::string_view key) const;
  // The value under `key`, or none when the key is absent.
  std::optional<int> FindInt(std::string_view key) const;
  // The value under `key`, or `defaultValue` when the key is absent.
  int GetInt(std::string_view key, int defaultValue) const;
  // The same, brought into [minValue, maxValue] (which must hold `defaultValue`): a stored value outside
  // it (a damaged or edited file) reads as the nearest end, reported once per key and value. The
  // stored value is left as it is until the game writes the key.
  int GetIntInRange(std::string_view key, int defaultValue, int minValue, int maxValue) const;
  // Every stored key with its value, pending writes included, in key order.
  std::vector<std::pair<std::string, int>> Values() const;
  // Any key is accepted, including the empty one and keys holding quotes or SQL.
  void SetInt(std::string_view key, int value);
  // Removing an absent key does nothing.
  void DeleteKey(std::string_view key);

  // Commits every write since the last Save() and returns after the commit has reached the disk
  // (synchronous commit). A commit that fails is reported on stderr and its writes stay pending for
  // the next Save(); reads go on seeing them.
  void Save();
  // Whether writes are waiting for Save().
  bool HasPendingWrites() const;

  Backing GetBacking() const;
  // The database file, or none when the store lives in memory.
  std::optional<std::filesystem::path> DatabasePath() const;

  // Lends the open database to `use`, for engine services that keep a table of their own in the same
  // file (pending local notifications), and answers true; answers false, without calling `use`, while
  // the store lives in memory. A bad file is replaced by a fresh one while the game runs, so `use`
  // prepares its statements each time and keeps nothing of the connection. Bound parameters only.
  bool WithConnection(const std::function<void(sqlite3& db)>& use);

  // The database file's name inside the data folder.
  static constexpr std::string_view FileName = "prefs.sqlite";

 private:
  struct Impl;
  explicit PrefStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> Inner;
};

}  // namespace engine
