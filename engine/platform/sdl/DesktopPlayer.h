#pragma once
// The desktop run loop: a window with its renderer, the window's events fed to the engine, and the
// frames stepped and drawn at the game's target frame rate.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/sdl/SdlInput.h"
#include "engine/platform/sdl/SdlWindow.h"

namespace engine {

class World;
class FrameRenderer;
class DesktopPlayer;

// What a desktop window may show over the game (a developer panel): it sees the window's events
// before the game and may keep them, may hold the game's frames, and draws after each frame.
class WindowOverlay {
 public:
  virtual ~WindowOverlay() = default;
  // True when the overlay took the event and the game must not see it.
  virtual bool TakeEvent(const union SDL_Event& event) = 0;
  // Before a frame: whether the game steps it (false: the overlay holds the game, which is redrawn
  // as it stands).
  virtual bool StepsGame() { return true; }
  // After the game's frame is drawn, before it is shown.
  virtual void Draw(World& world, DesktopPlayer& player) = 0;
};

struct RunSettings {
  // 0: each frame lasts the real time since the one before (the clock clamps long ones), and frames
  // are paced to Application::TargetFrameRate (as fast as possible at 0 or less). Otherwise every frame
  // lasts this many seconds and frames follow each other as fast as they are drawn: a run that comes
  // out the same on every machine (screenshots).
  double FixedFrameSeconds = 0.0;
  // Stops after this many frames; none: runs until the window closes or the game quits.
  std::optional<long> MaxFrames;
  // Saves the first frame whose game time reaches `screenshotAt` seconds as a PNG at `screenshotPath`,
  // then stops.
  std::optional<double> ScreenshotAt;
  std::string ScreenshotPath;
  // While the window is out of focus no frame is stepped (the time scale is left alone); the game
  // goes on where it was when the focus comes back.
  bool PauseWhenUnfocused = true;
  // Called before every frame with the game time the frame will reach: input scripts, the autoplay bot.
  std::function<void(World&, double frameEndTime)> BeforeFrame;
  // Called before every frame with the real seconds it is about to last; answers the seconds it does
  // last (a recording notes them, a replay gives its own), or none to stop (RunEnd::FramesDone).
  std::function<std::optional<double>(double seconds)> FrameSeconds;
  // Called after every frame has been stepped (a recording's digest, a replay's checks).
  std::function<void(World&)> AfterFrame;
  // Drawn over the game and fed the window's events first; not owned; none by default.
  WindowOverlay* Overlay = nullptr;
};

enum class RunEnd { WindowClosed, GameQuit, FramesDone, ScreenshotSaved, ScreenshotFailed };

class DesktopPlayer;

// How opening went: Player is null exactly when Error says why.
struct DesktopOpening {
  std::unique_ptr<DesktopPlayer> Player;
  std::string Error;
};

class DesktopPlayer {
 public:
  // Opens the window (portrait 540x960 by default, resizable) and its renderer. Never throws: no
  // display, no GL ES 3 and a renderer that does not start come back in Error (also on stderr).
  // Unless the settings ask for a hidden window, the window comes on the screen with its first frame
  // drawn, so the player never sees it empty while the game loads.
  static DesktopOpening Open(const WindowSettings& settings = {});
  ~DesktopPlayer();
  DesktopPlayer(const DesktopPlayer&) = delete;
  DesktopPlayer& operator=(const DesktopPlayer&) = delete;

  // Gives the engine (made with EngineOptions::hasScreen) the renderer and the window's size in
  // pixels. The player must outlive the engine.
  void Attach(World& engine);
  RunEnd Run(World& engine, const RunSettings& settings);

  // Takes every waiting window event: input to the engine, focus, size, closing. False once the window
  // has been closed. A paused game's window is drawn again, unstepped, when the focus goes (so the
  // game can say it is paused) and whenever the desktop needs its picture back.
  bool PumpEvents(World& engine, bool pauseWhenUnfocused = true, WindowOverlay* overlay = nullptr);
  // Out of focus, with pausing asked for.
  bool Paused() const { return IsPaused; }

  SdlWindow& Window() { return *MainWindow; }
  // Where the game's picture lies in the window.
  const PicturePlacement& Picture() const { return Placement; }
  FrameRenderer& Renderer() { return *Drawer; }

 private:
  DesktopPlayer(std::unique_ptr<SdlWindow> window, std::unique_ptr<FrameRenderer> renderer,
                const WindowSettings& settings);
  void ApplyCursor(World& engine);
  // Draws the scene as it stands and shows it, stepping nothing.
  void Redraw(World& engine);
  // The game's screen is the window's drawable size in pixels, or the part of it that PicturePlacement
  // gives a window too wide for the game.
  void FitScreen();

  std::unique_ptr<SdlWindow> MainWindow;
  std::unique_ptr<FrameRenderer> Drawer;
  SdlInput Input;
  PicturePlacement Placement;
  float WidestAspect = 0.0f;
  glm::vec4 SideFill{0.0f};
  bool IsPaused = false;
  bool CursorShown = true;
  bool ShowWithFirstFrame = false;
};

}  // namespace engine
