#include "engine/prefs/PrefQuarantine.h"

#include <array>
#include <ctime>
#include <string_view>
#include <system_error>

namespace engine {

namespace {

constexpr std::array<std::string_view, 3> COMPANION_SUFFIXES = {"", "-wal", "-shm"};
// Past this many quarantined files in the same second something is looping; give up instead.
constexpr int MAX_COUNTER = 1000;

std::filesystem::path WithSuffix(const std::filesystem::path& base, std::string_view suffix) {
  std::filesystem::path result = base;
  result += std::string(suffix);
  return result;
}

bool AnyNameTaken(const std::filesystem::path& base) {
  for (std::string_view suffix : COMPANION_SUFFIXES) {
    std::error_code ec;
    // symlink_status so that a dangling link still counts as a taken name.
    if (std::filesystem::exists(std::filesystem::symlink_status(WithSuffix(base, suffix), ec))) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string PrefQuarantine::UtcStamp(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  std::array<char, 32> text{};
  const std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &utc);
  return std::string(text.data(), length);
}

std::optional<std::filesystem::path> PrefQuarantine::MoveAside(const std::filesystem::path& file,
                                                               std::chrono::system_clock::time_point now,
                                                               std::string& error) {
  std::filesystem::path base = file;
  base += ".corrupt-" + UtcStamp(now);
  const std::filesystem::path stamped = base;
  for (int counter = 2; AnyNameTaken(base); ++counter) {
    if (counter > MAX_COUNTER) {
      error = "no free quarantine name next to " + stamped.string();
      return std::nullopt;
    }
    base = stamped;
    base += "-" + std::to_string(counter);
  }
  // The names were checked just above; nothing else writes quarantine names in this folder, so the
  // rename below does not replace anything.
  for (std::string_view suffix : COMPANION_SUFFIXES) {
    const std::filesystem::path from = WithSuffix(file, suffix);
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec))) {
      continue;
    }
    std::filesystem::rename(from, WithSuffix(base, suffix), ec);
    if (ec) {
      error = "cannot rename " + from.string() + ": " + ec.message();
      return std::nullopt;
    }
  }
  return base;
}

}  // namespace engine
