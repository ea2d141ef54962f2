#pragma once
// Where the game keeps what it writes (preferences, analytics): the folder named by `--data-dir DIR`
// (or `--data-dir=DIR`), otherwise "$XDG_DATA_HOME/quorvel", otherwise "$HOME/.local/share/quorvel".
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "engine/platform/Environment.h"

namespace engine {

class DataFolder {
 public:
  enum class Source { CommandLine, XdgDataHome, Home, None };

  struct Choice {
    std::filesystem::path path;  // empty when `source` is None
    Source source = Source::None;
  };

  // Picks the folder without touching the disk. `args` are the command-line arguments without the
  // program name; when `--data-dir` appears more than once the last one wins. A `--data-dir` without
  // a folder, and an XDG_DATA_HOME that is not absolute (which the XDG rules say to ignore), are
  // reported on stderr and skipped. An empty variable counts as unset.
  static Choice Choose(std::span<const std::string_view> args, const EnvironmentLookup& environment);

  // Picks the folder and creates it when missing. None, reported on stderr, when no folder can be
  // named or it cannot be created; the caller then keeps its data in memory.
  static std::optional<std::filesystem::path> Resolve(std::span<const std::string_view> args,
                                                      const EnvironmentLookup& environment = Environment::Process());

  static constexpr std::string_view FLAG = "--data-dir";
  static constexpr std::string_view APP_FOLDER = "quorvel";
};

}  // namespace engine
