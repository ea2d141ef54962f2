#pragma once
// Moves a preference database that is not sound out of the way, keeping it so it can be examined later.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class PrefQuarantine {
 public:
  // Renames `file` and its "-wal" and "-shm" companions (those that exist) to
  // "<file>.corrupt-<UTC timestamp>" plus the same suffixes. When any of those names is taken, a
  // counter is added ("...Z-2", "...Z-3", ...) so an earlier quarantined file is never replaced.
  // Returns the new path of the main file, or none when something could not be moved; `error` then
  // says what. A companion that was moved stays moved: the caller must not reuse the folder's
  // database in that case, since a stray write-ahead log could be replayed into a fresh file.
  static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                                        std::chrono::system_clock::time_point now, std::string& error);

  // "20240131T235959Z": sortable and free of characters that file systems refuse.
  static std::string UtcStamp(std::chrono::system_clock::time_point when);
};

}  // namespace engine
