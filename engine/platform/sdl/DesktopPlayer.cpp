#include "engine/platform/sdl/DesktopPlayer.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

using SteadyClock = std::chrono::steady_clock;

// The length of a frame that has no frame before it to measure from, when the game sets no target rate.
constexpr double NOMINAL_FRAME = 1.0 / 60.0;
// How long a paused loop sleeps between looks at the event queue, in milliseconds.
constexpr int PAUSED_WAIT_MS = 50;

}  // namespace

DesktopOpening DesktopPlayer::Open(const WindowSettings& settings) {
  WindowSettings hidden = settings;
  hidden.Hidden = true;
  WindowOpening opening = SdlWindow::Open(hidden);
  if (!opening.Window) return {nullptr, opening.Error};
  FrameRendererCreation creation = FrameRenderer::Create();
  if (!creation.FrameRenderer) return {nullptr, creation.Error};
  return {std::unique_ptr<DesktopPlayer>(
              new DesktopPlayer(std::move(opening.Window), std::move(creation.FrameRenderer), settings)),
          {}};
}

DesktopPlayer::DesktopPlayer(std::unique_ptr<SdlWindow> w, std::unique_ptr<FrameRenderer> r,
                             const WindowSettings& settings)
    : MainWindow(std::move(w)),
      Drawer(std::move(r)),
      WidestAspect(settings.WidestAspect),
      SideFill(settings.SideFill),
      ShowWithFirstFrame(!settings.Hidden) {
  Placement = PicturePlacement::Fit(MainWindow->DrawableSize(), WidestAspect);
  Drawer->Present(MainWindow->DrawableSize(), Placement.Offset, SideFill);
}

DesktopPlayer::~DesktopPlayer() {
  // The renderer's GL objects go while the window's context is still there.
  Drawer.reset();
  if (!CursorShown) SDL_ShowCursor(SDL_ENABLE);
}

void DesktopPlayer::Attach(World& engine) {
  engine.Service<RenderSystem>().AttachRenderer(Drawer.get());
  FitScreen();
}

void DesktopPlayer::FitScreen() {
  const glm::ivec2 size = MainWindow->DrawableSize();
  Placement = PicturePlacement::Fit(size, WidestAspect);
  Screen::SetSize(Placement.Size.x, Placement.Size.y);
  Drawer->Present(size, Placement.Offset, SideFill);
}

bool DesktopPlayer::PumpEvents(World& engine, bool pauseWhenUnfocused, WindowOverlay* overlay) {
  bool open = true;
  SDL_Event event;
  while (MainWindow->PollRawEvent(event)) {
    if (overlay && event.type != SDL_QUIT && event.type != SDL_WINDOWEVENT && overlay->TakeEvent(event)) continue;
    if (Input.Feed(event, engine.GetInput(), MainWindow->WindowSize(), MainWindow->DrawableSize(), Placement)) continue;
    bool focusLost = false, focusGained = false;
    if (event.type == SDL_QUIT) {
      open = false;
    } else if (event.type == SDL_WINDOWEVENT) {
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focusLost = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focusGained = true;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          FitScreen();
          [[fallthrough]];
        case SDL_WINDOWEVENT_EXPOSED:
          if (IsPaused) Redraw(engine);
          break;
        default:
          break;
      }
    } else if (event.type == SDL_APP_DIDENTERBACKGROUND) {
      focusLost = true;
    } else if (event.type == SDL_APP_DIDENTERFOREGROUND) {
      focusGained = true;
    }
    if (focusLost) {
      // Nothing stays held while the player is away.
      Input.ReleaseAll(engine.GetInput());
      Application::SetFocused(false);
      IsPaused = pauseWhenUnfocused;
      // No frame runs while paused: the game's answer to the lost focus is drawn once here.
      if (IsPaused) Redraw(engine);
    } else if (focusGained) {
      Application::SetFocused(true);
      IsPaused = false;
    }
  }
  return open;
}

void DesktopPlayer::Redraw(World& engine) {
  engine.Redraw();
  MainWindow->SwapBuffers();
}

void DesktopPlayer::ApplyCursor(World& engine) {
  const bool wanted = engine.GetInput().CursorVisible;
  if (wanted == CursorShown) return;
  SDL_ShowCursor(wanted ? SDL_ENABLE : SDL_DISABLE);
  CursorShown = wanted;
}

RunEnd DesktopPlayer::Run(World& engine, const RunSettings& settings) {
  const bool fixed = settings.FixedFrameSeconds > 0.0;
  long frames = 0;
  SteadyClock::time_point lastStart{};
  bool restart = true;  // the next frame is the first, or the first after a pause
  SteadyClock::time_point deadline = SteadyClock::now();

  while (true) {
    if (!PumpEvents(engine, settings.PauseWhenUnfocused, settings.Overlay)) return RunEnd::WindowClosed;
    if (IsPaused) {
      SDL_WaitEventTimeout(nullptr, PAUSED_WAIT_MS);
      restart = true;
      continue;
    }
    const int target = engine.App().TargetFrameRate;
    const double period = target > 0 ? 1.0 / target : NOMINAL_FRAME;
    const SteadyClock::time_point start = SteadyClock::now();
    double seconds = settings.FixedFrameSeconds;
    if (!fixed) seconds = restart ? period : std::chrono::duration<double>(start - lastStart).count();
    if (restart) deadline = start;
    lastStart = start;
    restart = false;

    if (settings.Overlay && !settings.Overlay->StepsGame()) {
      // Held by the overlay: the game is drawn as it stands, no frame counted.
      engine.Redraw();
      settings.Overlay->Draw(engine, *this);
      MainWindow->SwapBuffers();
      restart = true;
      std::this_thread::sleep_for(std::chrono::duration<double>(NOMINAL_FRAME));
      continue;
    }
    if (settings.FrameSeconds) {
      const std::optional<double> given = settings.FrameSeconds(seconds);
      if (!given) return RunEnd::FramesDone;
      seconds = *given;
    }
    if (settings.BeforeFrame) settings.BeforeFrame(engine, engine.GetClock().Time + seconds);
    engine.Step(seconds);
    if (settings.AfterFrame) settings.AfterFrame(engine);
    ApplyCursor(engine);
    if (settings.Overlay) settings.Overlay->Draw(engine, *this);
    MainWindow->SwapBuffers();
    ++frames;
    if (ShowWithFirstFrame) {
      // The first picture the player sees is this frame: shown, then drawn again into the now
      // visible window rather than left to whatever the desktop paints first.
      ShowWithFirstFrame = false;
      MainWindow->Show();
      Redraw(engine);
    }

    if (settings.ScreenshotAt && engine.GetClock().Time >= *settings.ScreenshotAt - 1e-9)
      return Drawer->Screenshot(settings.ScreenshotPath) ? RunEnd::ScreenshotSaved : RunEnd::ScreenshotFailed;
    if (engine.App().QuitRequested) return RunEnd::GameQuit;
    if (settings.MaxFrames && frames >= *settings.MaxFrames) return RunEnd::FramesDone;

    if (!fixed && target > 0) {
      deadline += std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(period));
      const SteadyClock::time_point now = SteadyClock::now();
      // A frame that ran long does not make the next ones hurry to catch up.
      if (deadline < now)
        deadline = now;
      else
        std::this_thread::sleep_until(deadline);
    }
  }
}

}  // namespace engine
