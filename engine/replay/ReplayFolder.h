#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// The replays kept in the data folder: one file per level played, the newest few kept.
struct ReplayFolder {
  // The folder inside the data folder.
  static std::filesystem::path In(const std::filesystem::path& dataFolder);
  // A new file's path in `folder`, named after the local time and `label` (a level, say), never one
  // that exists.
  static std::filesystem::path NewFile(const std::filesystem::path& folder, const std::string& label);
  // Removes all but the `keep` newest replay files of `folder` (by name, which sorts by time).
  static void KeepNewest(const std::filesystem::path& folder, std::size_t keep = KEPT);

  static constexpr std::size_t KEPT = 10;
  static constexpr const char* EXTENSION = ".qreplay";
};

}  // namespace engine
