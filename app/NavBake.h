#pragma once
// `quorvel bake-nav`: the navigation tiles of the battle arena with each obstacle layout of each
// theme, built now with Recast and written to assets/Resources/NavTiles/BattleArena.json below the
// folder it runs in (the repository root), where level starts find them (engine/nav/NavTileBake.h).
// The content it reads is the engine's assets folder ($QUORVEL_ASSETS, else the build's).
#include <filesystem>

namespace quorvel {

// The bake's path below the folder the command runs in.
inline const std::filesystem::path NAV_BAKE_FILE = "assets/Resources/NavTiles/BattleArena.json";

// Plays into the first level headless to set the arena up as the game does, then places every
// layout in turn and bakes the world mesh's input with it. Answers the process's exit code.
int RunNavBake();

}  // namespace quorvel
