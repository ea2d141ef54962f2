#pragma once
// A hidden window and its renderer for benchmarks that draw, on the offscreen driver unless the
// environment names another. Null (and the benchmark skipped with the reason) when there is none.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/platform/sdl/DesktopPlayer.h"

namespace bench_support {

inline std::unique_ptr<engine::DesktopPlayer> OpenOffscreenPlayer(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::WindowSettings settings;
  settings.Hidden = true;
  engine::DesktopOpening opening = engine::DesktopPlayer::Open(settings);
  if (!opening.Player) state.SkipWithError(opening.Error.c_str());
  return std::move(opening.Player);
}

}  // namespace bench_support
