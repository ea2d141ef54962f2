#pragma once
// Where the game keeps what it writes (preferences, analytics): the folder the command line names
// (`--data-dir`, read by the command line's own parser), otherwise "$XDG_DATA_HOME/quorvel", otherwise
// "$HOME/.local/share/quorvel".
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/platform/Environment.h"

namespace engine {

class DataFolder {
 public:
  enum class Source { CommandLine, XdgDataHome, Home, None };

  struct Choice {
    std::filesystem::path Path;  // empty when `source` is None
    Source Origin = Source::None;
  };

  // Picks the folder without touching the disk. `named`: the folder the command line gives, if any;
  // an empty one names no folder at all (reported), never the player's own in its place; the command
  // line refuses it before that. An XDG_DATA_HOME that is not absolute (which the XDG rules say to
  // ignore) is reported on stderr and skipped. An empty variable counts as unset.
  static Choice Choose(const std::optional<std::filesystem::path>& named, const EnvironmentLookup& environment);

  // Picks the folder and creates it when missing. None, reported on stderr, when no folder can be
  // named or it cannot be created; the caller then keeps its data in memory.
  static std::optional<std::filesystem::path> Resolve(const std::optional<std::filesystem::path>& named,
                                                      const EnvironmentLookup& environment = Environment::Process());

  static constexpr std::string_view AppFolder = "quorvel";
};

}  // namespace engine
