#pragma once
// Every render test runs without a display: the offscreen SDL driver gives an EGL context on Mesa.
#include "engine/platform/sdl/SdlWindow.h"

#include <cstdlib>

namespace engine::test {

inline WindowOpening OpenOffscreenWindow(int width = 540, int height = 960) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowSettings settings;
  settings.Width = width;
  settings.Height = height;
  settings.Hidden = true;
  return SdlWindow::Open(settings);
}

}  // namespace engine::test
