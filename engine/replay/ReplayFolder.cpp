/*
 * Names replay files so that sorting them by name sorts them by local time, and prunes the folder
 * by relying on that order.
 */
#include "engine/replay/ReplayFolder.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <system_error>
#include <vector>

namespace engine {

std::filesystem::path ReplayFolder::In(const std::filesystem::path& dataFolder) { return dataFolder / "replays"; }

std::filesystem::path ReplayFolder::NewFile(const std::filesystem::path& folder, const std::string& label) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::filesystem::path path;
  for (int n = 0;; ++n) {
    // The padding keeps files of one second in order up to 99: "02" sorts before "10", whereas "2"
    // would not.
    const std::string count = (n < 10 ? "0" : "") + std::to_string(n);
    std::string name = std::string(stamp) + "-" + count + "-" + label + EXTENSION;
    path = folder / name;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return path;
  }
}

void ReplayFolder::KeepNewest(const std::filesystem::path& folder, std::size_t keep) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // A folder that can't be opened yields no entries, so nothing is removed.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec) && entry.path().extension() == EXTENSION) files.push_back(entry.path());
  if (files.size() <= keep) return;
  std::sort(files.begin(), files.end());
  // With 12 files and 10 to keep, indices 0 and 1, the oldest, go.
  for (size_t i = 0; i + keep < files.size(); ++i) std::filesystem::remove(files[i], ec);
}

}  // namespace engine
