#pragma once
// Every render test runs without a display: the offscreen SDL driver gives an EGL context on Mesa.
#include "engine/platform/sdl/DesktopPlayer.h"
#include "engine/platform/sdl/SdlWindow.h"

#include <cstdlib>

namespace engine::test {

inline WindowSettings OffscreenSettings(int width, int height) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowSettings settings;
  settings.Width = width;
  settings.Height = height;
  settings.Hidden = true;
  return settings;
}

inline WindowOpening OpenOffscreenWindow(int width = 540, int height = 960) {
  return SdlWindow::Open(OffscreenSettings(width, height));
}

// A hidden window with its renderer, as the desktop plays.
inline DesktopOpening OpenOffscreenPlayer(int width = 540, int height = 960) {
  return DesktopPlayer::Open(OffscreenSettings(width, height));
}

}  // namespace engine::test
