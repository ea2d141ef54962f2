#pragma once
#include <filesystem>
#include <string>

#include "engine/core/Event.h"

namespace engine {

// The running application, as the game sees it: frame-rate target, focus, quitting, the data folder.
struct Application {
  // Frames per second the platform paces to; 0 or less means as fast as possible.
  static void SetTargetFrameRate(int fps);
  static int TargetFrameRate();
  // False while the window is in the background (the platform stops stepping frames then).
  static bool IsFocused();
  // The platform tells when the game goes to the background (false) or comes back (true).
  static void SetFocused(bool focused);
  // Raised by SetFocused when the value changes, with the new value.
  static Event<bool>& FocusChanged();
  // Asks the platform to end the game after the current frame.
  static void Quit();
  static bool QuitRequested();
  // Raised once when the game ends, before the engine shuts down its systems; scenes are still loaded.
  static Event<>& Quitting();
  // Where the preference database and reports live.
  static const std::filesystem::path& DataFolder();
  static void SetDataFolder(std::filesystem::path folder);
};

// The screen (or window) in pixels; the platform sets it.
struct Screen {
  static int Width();
  static int Height();
  static void SetSize(int width, int height);
};

// Per-engine state behind Application and Screen.
struct ApplicationState {
  int TargetFrameRate = -1;
  bool Focused = true;
  bool QuitRequested = false;
  Event<bool> FocusChanged;
  Event<> Quitting;
  std::filesystem::path DataFolder;
  int ScreenWidth = 540;
  int ScreenHeight = 960;
};

}  // namespace engine
