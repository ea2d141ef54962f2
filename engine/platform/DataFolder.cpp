#include "engine/platform/DataFolder.h"

#include <iostream>
#include <string>
#include <system_error>

namespace engine {

namespace {

void Report(std::string_view field, std::string_view reason) {
  std::cerr << "quorvel platform: data folder: " << field << ": " << reason << '\n';
}

std::optional<std::string> NonEmpty(const EnvironmentLookup& environment, std::string_view name) {
  std::optional<std::string> value = environment ? environment(name) : std::nullopt;
  return value && !value->empty() ? value : std::nullopt;
}

}  // namespace

DataFolder::Choice DataFolder::Choose(std::span<const std::string_view> args, const EnvironmentLookup& environment) {
  std::optional<std::filesystem::path> fromFlag;
  const std::string withEquals = std::string(FLAG) + "=";
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view value;
    if (args[i] == FLAG) {
      if (i + 1 >= args.size()) {
        Report(FLAG, "given without a folder; ignored");
        continue;
      }
      value = args[++i];
    } else if (args[i].starts_with(withEquals)) {
      value = args[i].substr(withEquals.size());
    } else {
      continue;
    }
    if (value.empty()) {
      Report(FLAG, "given an empty folder; ignored");
      continue;
    }
    fromFlag = std::filesystem::path(value);
  }
  if (fromFlag) {
    return {*fromFlag, Source::CommandLine};
  }
  if (const auto xdg = NonEmpty(environment, "XDG_DATA_HOME")) {
    const std::filesystem::path base(*xdg);
    if (base.is_absolute()) {
      return {base / APP_FOLDER, Source::XdgDataHome};
    }
    Report("XDG_DATA_HOME", "\"" + *xdg + "\" is not an absolute path; ignored");
  }
  if (const auto home = NonEmpty(environment, "HOME")) {
    return {std::filesystem::path(*home) / ".local" / "share" / APP_FOLDER, Source::Home};
  }
  return {};
}

std::optional<std::filesystem::path> DataFolder::Resolve(std::span<const std::string_view> args,
                                                         const EnvironmentLookup& environment) {
  const Choice choice = Choose(args, environment);
  if (choice.source == Source::None) {
    Report("none", "no --data-dir, XDG_DATA_HOME or HOME to name one");
    return std::nullopt;
  }
  std::error_code ec;
  std::filesystem::create_directories(choice.path, ec);
  if (!ec && !std::filesystem::is_directory(choice.path, ec)) {
    ec = std::make_error_code(std::errc::not_a_directory);
  }
  if (ec) {
    Report(choice.path.string(), "cannot be created (" + ec.message() + ")");
    return std::nullopt;
  }
  return choice.path;
}

}  // namespace engine
