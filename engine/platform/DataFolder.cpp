/*
 * Decides which folder receives the game's written data and makes sure it exists. Choose tries the
 * candidates in order of precedence and tags the result with its origin; Resolve turns an origin
 * of None, or a folder that cannot be made, into no value after reporting it.
 */
#include "engine/platform/DataFolder.h"

#include "engine/base/Report.h"

#include <string>
#include <system_error>

namespace engine {

namespace {

void Report(std::string_view field, std::string_view reason) {
  ReportLine() << "platform: data folder: " << field << ": " << reason;
}

std::optional<std::string> NonEmpty(const EnvironmentLookup& environment, std::string_view name) {
  // An empty lookup function counts as every variable being unset; calling it would throw.
  std::optional<std::string> value = environment ? environment(name) : std::nullopt;
  return value && !value->empty() ? value : std::nullopt;
}

}  // namespace

DataFolder::Choice DataFolder::Choose(const std::optional<std::filesystem::path>& named,
                                      const EnvironmentLookup& environment) {
  if (named) {
    // Never the player's own folder in place of one that was asked for: an empty name names none.
    if (named->empty()) {
      Report("--data-dir", "is empty; no folder is used");
      return {};
    }
    return {*named, Source::CommandLine};
  }
  if (const auto xdg = NonEmpty(environment, "XDG_DATA_HOME")) {
    const std::filesystem::path base(*xdg);
    if (base.is_absolute()) {
      return {base / AppFolder, Source::XdgDataHome};
    }
    // A relative path does not end the search: control falls through to HOME.
    Report("XDG_DATA_HOME", "\"" + *xdg + "\" is not an absolute path; ignored");
  }
  if (const auto home = NonEmpty(environment, "HOME")) {
    return {std::filesystem::path(*home) / ".local" / "share" / AppFolder, Source::Home};
  }
  return {};
}

std::optional<std::filesystem::path> DataFolder::Resolve(const std::optional<std::filesystem::path>& named,
                                                         const EnvironmentLookup& environment) {
  const Choice choice = Choose(named, environment);
  if (choice.Origin == Source::None) {
    Report("none", "no --data-dir, XDG_DATA_HOME or HOME to name one");
    return std::nullopt;
  }
  std::error_code ec;
  std::filesystem::create_directories(choice.Path, ec);
  // A call without an error is not enough: the path must also lead to a directory. Anything else
  // there becomes an error code, so both failures share the report below.
  if (!ec && !std::filesystem::is_directory(choice.Path, ec)) {
    ec = std::make_error_code(std::errc::not_a_directory);
  }
  if (ec) {
    Report(choice.Path.string(), "cannot be created (" + ec.message() + ")");
    return std::nullopt;
  }
  return choice.Path;
}

}  // namespace engine
