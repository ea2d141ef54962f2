#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "CommandLine.h"
#include "engine/devpanel/DevPanel.h"
#include "engine/devpanel/FrameStatistics.h"
#include "engine/runtime/Engine.h"

namespace quorvel {

// The engine a played or replayed game runs on. Background work (scene loads, navigation-mesh
// updates) is taken in at the next frame boundary in a window too, so that what a window plays is
// recorded and plays back to the same end.
engine::EngineOptions GameEngineOptions(uint64_t seed, bool hasScreen);

// Runs `game` and turns what stops it into one line on stderr: refused content exits 2, anything
// else 1; never left to abort the process.
int RunGuarded(const std::function<int()>& game);

// The developer panel over a window (closed, F1 opens it), with what the command line asks of it: open
// from the start, the statistics line alone, a selection and a field to set, a shot of the window
// with it. `statistics` is watched here, with the game's figures and the program's allocations.
std::unique_ptr<engine::DevPanel> MakeDevPanel(const CommandLine& cli, engine::DesktopPlayer& player,
                                               engine::Engine& engine, engine::FrameStatistics& statistics);
// Whether the developer panel rather than the renderer takes the command line's --screenshot.
bool DevPanelTakesShot(const CommandLine& cli);

}  // namespace quorvel
