#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace quorvel {

struct BootOptions {
  std::filesystem::path DataFolder;  // empty: preferences in memory, reports nowhere
  std::optional<std::string> Lang;   // a locale code that replaces the device's language
  std::optional<std::string> Scene;  // a scene to start from: a name of the build list or a file scenes/<name>.json
  bool MousePointer = false;         // the game's own mouse pointer, kept across scenes (desktop)
};

// Readies the current engine for the game and loads its first scene: project settings, the game's
// types, the data folder, the device language. Bad content throws ContentError.
void BootGame(const BootOptions& options);

}  // namespace quorvel
