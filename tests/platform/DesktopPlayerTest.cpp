// The desktop run loop in an offscreen window: focus, screenshots, pacing, the pointer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/Application.h"
#include "engine/platform/sdl/DesktopPlayer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/render/OffscreenWindow.h"
#include "tests/render/WindowedEngine.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

class DesktopPlayerTest : public test::WindowedEngineTest {
 protected:
  void SetUp() override {
    WindowedEngineTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so it must be checked
    // here before going on.
    if (HasFatalFailure()) return;
    // Events of windows that came and went before this one are not ours.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  // SDL_PushEvent answers 1 only when the event was queued; 0 means a filter dropped it and a
  // negative value is an error.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void PushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    Push(e);
  }
  // Also called from a second thread, which SDL allows for pushing events.
  static void PushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    Push(e);
  }

  // Game time advances by 1/60 s per frame whatever the real time, so n frames give the same clock
  // on a slow machine.
  static RunSettings FixedFrames(long n) {
    RunSettings settings;
    settings.FixedFrameSeconds = 1.0 / 60.0;
    settings.MaxFrames = n;
    return settings;
  }
};

TEST_F(DesktopPlayerTest, ScreenIsTheWindowsDrawableSize) {
  EXPECT_EQ(Screen::Width(), Player->Window().DrawableSize().x);
  EXPECT_EQ(Screen::Height(), Player->Window().DrawableSize().y);
}

TEST_F(DesktopPlayerTest, ResizedWindowResizesTheScreenAndTheFrame) {
  // The tests reach the player's window through the GL context current on this thread. The new
  // size shows in Screen after the next frame of the loop.
  SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 300, 400);
  ASSERT_EQ(Player->Run(*Runtime, FixedFrames(1)), RunEnd::FramesDone);
  EXPECT_EQ(Screen::Width(), 300);
  EXPECT_EQ(Screen::Height(), 400);
  EXPECT_EQ(Gpu->ReadPixels().Width, 300);
}

TEST_F(DesktopPlayerTest, ALandscapeWindowPlaysThePortraitGameInItsMiddleWithTheSidesFilled) {
  // The picture keeps the full height and is 3/4 of it wide: 720 * 3 / 4 = 540. The rest is split
  // evenly, (1280 - 540) / 2 = 370 on either side.
  SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 1280, 720);
  // The reduced quality draws a smaller picture and stretches it: the same place, size and pixels
  // for input to land on.
  for (RenderQuality quality : {RenderQuality::Full, RenderQuality::Reduced}) {
    SCOPED_TRACE(quality == RenderQuality::Full ? "full quality" : "reduced quality");
    Gpu->SetQuality(quality);
    ASSERT_EQ(Player->Run(*Runtime, FixedFrames(1)), RunEnd::FramesDone);
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_EQ(Screen::Height(), 720);
    EXPECT_EQ(Player->Picture().Offset, glm::ivec2(370, 0));
    const PixelImage picture = Gpu->ReadPixels();
    EXPECT_EQ(picture.Width, 540) << "the game's picture";
    EXPECT_EQ(picture.Height, 720);

    // ReadPixels gave the game's picture alone; this reads the whole window, side fill included.
    const PixelImage window = Gpu->ReadWindowPixels();
    ASSERT_EQ(window.Width, 1280);
    ASSERT_EQ(window.Height, 720);
    const glm::vec4 fill = WindowSettings{}.SideFill;
    // Rounded to bytes, because the window's pixels are compared exactly.
    const glm::u8vec4 filled(glm::round(fill * 255.0f));
    for (int y : {0, 360, 719}) {
      EXPECT_EQ(window.At(10, y), filled) << "left side, row " << y;
      EXPECT_EQ(window.At(1270, y), filled) << "right side, row " << y;
      // Column 270 of the picture lies at 370 + 270 = 640, the middle of the window.
      EXPECT_EQ(window.At(370 + 270, y), picture.At(270, y)) << "the picture's middle, row " << y;
    }
  }
}

TEST_F(DesktopPlayerTest, FocusLostPausesTheFramesAndLetsGoOfInputUntilTheFocusComesBack) {
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 100;
  press.button.y = 100;
  Push(press);
  ASSERT_EQ(Player->Run(*Runtime, FixedFrames(1)), RunEnd::FramesDone);
  // The press must have arrived, or the check at the end that it was let go would pass for
  // nothing.
  ASSERT_EQ(Input::TouchCount(), 1);
  // A value other than 1 would show if pausing worked by changing the time scale or resetting it.
  Time::SetTimeScale(0.5f);
  const uint64_t frames = Runtime->GetClock().FrameCount;

  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  // The window is closed a while later, from outside the paused loop.
  std::thread closer([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    PushQuit();
  });
  // The limit of 10 frames can't end this run, as no frame is stepped while paused; the quit event
  // from the other thread does.
  const RunEnd end = Player->Run(*Runtime, FixedFrames(10));
  // Joined before the checks, since a thread destroyed while still joinable ends the process.
  closer.join();
  EXPECT_EQ(end, RunEnd::WindowClosed);
  EXPECT_EQ(Runtime->GetClock().FrameCount, frames) << "no frame is stepped out of focus";
  EXPECT_TRUE(Player->Paused());
  EXPECT_FALSE(Application::IsFocused());
  EXPECT_EQ(Time::TimeScale(), 0.5f) << "the time scale is the game's";

  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  // The same player goes on after the earlier run ended; the focus event is handled first, so both
  // frames count.
  EXPECT_EQ(Player->Run(*Runtime, FixedFrames(2)), RunEnd::FramesDone);
  EXPECT_EQ(Runtime->GetClock().FrameCount, frames + 2);
  EXPECT_TRUE(Application::IsFocused());
  EXPECT_FALSE(Input::GetMouseButton(0)) << "the press held when the focus went was let go";
}

TEST_F(DesktopPlayerTest, APausedWindowIsDrawnAgainUnsteppedSoTheGameCanSayItIsPaused) {
  // A full-screen image that turns red when the focus goes, as the game's paused veil appears.
  GameObject& canvas = GameObject::Create("Canvas", nullptr, std::make_unique<RectTransform>());
  canvas.AddComponent<Canvas>();
  GameObject& veil = GameObject::Create("Veil", &canvas.transform(), std::make_unique<RectTransform>());
  auto& rect = static_cast<RectTransform&>(veil.transform());
  // Anchors at opposite corners with no size of its own stretch the image over the whole canvas.
  rect.AnchorMin = {0, 0};
  rect.AnchorMax = {1, 1};
  rect.SizeDelta = {0, 0};
  Image& image = veil.AddComponent<Image>();
  image.Tint = {0, 0, 1, 1};
  // The listener holds a reference to the image, so it is removed at the end of the test.
  const auto listener = Application::FocusChanged().AddListener([&](bool focused) {
    image.Tint = focused ? Color{0, 0, 1, 1} : Color{1, 0, 0, 1};
  });
  ASSERT_EQ(Player->Run(*Runtime, FixedFrames(1)), RunEnd::FramesDone);
  auto centre = [&] {
    const PixelImage picture = Gpu->ReadPixels();
    // Four bytes a pixel, row by row. In a picture of 270 by 480 the centre starts at byte (240 *
    // 270 + 135) * 4 = 259740.
    const size_t at = (static_cast<size_t>(picture.Height / 2) * picture.Width + picture.Width / 2) * 4;
    return glm::ivec3(picture.Rgba[at], picture.Rgba[at + 1], picture.Rgba[at + 2]);
  };
  // Blue first, so that the red later can only come from a redraw after the focus was lost.
  EXPECT_EQ(centre(), glm::ivec3(0, 0, 255));
  const uint64_t frames = Runtime->GetClock().FrameCount;

  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  std::thread closer([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    PushQuit();
  });
  EXPECT_EQ(Player->Run(*Runtime, FixedFrames(10)), RunEnd::WindowClosed);
  closer.join();
  EXPECT_EQ(Runtime->GetClock().FrameCount, frames) << "still no frame stepped";
  EXPECT_EQ(centre(), glm::ivec3(255, 0, 0)) << "but the window shows what the game drew for the lost focus";
  Application::FocusChanged().RemoveListener(listener);
  // The focus is static state that outlives this test, so it is put back for the next one.
  Application::SetFocused(true);
}

// Opens its own window instead of using the fixture, because the moment it appears is what is
// tested.
TEST(DesktopPlayerWindow, AWindowComesOnTheScreenWithItsFirstFrameDrawn) {
  WindowSettings settings = test::OffscreenSettings(270, 480);
  settings.Hidden = false;
  DesktopOpening opening = DesktopPlayer::Open(settings);
  ASSERT_TRUE(opening.Player) << opening.Error;
  EngineOptions options;
  options.HasScreen = true;
  {
    // The inner block ends the engine's life before that of the player attached to it.
    Engine engine(options);
    opening.Player->Attach(engine);
    EXPECT_FALSE(opening.Player->Window().Shown()) << "nothing to see while the game loads";
    RunSettings one;
    one.FixedFrameSeconds = 1.0 / 60.0;
    one.MaxFrames = 1;
    ASSERT_EQ(opening.Player->Run(engine, one), RunEnd::FramesDone);
    EXPECT_TRUE(opening.Player->Window().Shown());
    EXPECT_FALSE(opening.Player->Renderer().ReadPixels().Rgba.empty());
  }
}

TEST_F(DesktopPlayerTest, ScreenshotIsTheFrameThatReachesItsGameTime) {
  testing_support::TempDir dir;
  RunSettings settings;
  settings.FixedFrameSeconds = 1.0 / 60.0;
  // At 1/60 s a frame, the 15th ends at 0.25. The checks allow 1e-9 for the rounding of the sum,
  // and less than one whole frame beyond.
  settings.ScreenshotAt = 0.25;
  settings.ScreenshotPath = (dir / "shot.png").string();
  int fed = 0;
  double lastEnd = 0.0;
  // The callback gets the time at which the coming frame will end, so its last value must equal
  // the clock after the run.
  settings.BeforeFrame = [&](World&, double end) {
    ++fed;
    lastEnd = end;
  };
  EXPECT_EQ(Player->Run(*Runtime, settings), RunEnd::ScreenshotSaved);
  EXPECT_TRUE(std::filesystem::exists(dir / "shot.png"));
  EXPECT_GE(Runtime->GetClock().Time, 0.25 - 1e-9);
  EXPECT_LT(Runtime->GetClock().Time, 0.25 + 1.0 / 60.0);
  EXPECT_EQ(fed, static_cast<int>(Runtime->GetClock().FrameCount)) << "fed once before every frame";
  EXPECT_DOUBLE_EQ(lastEnd, Runtime->GetClock().Time);

  // Time 0 is already past, so the next frame is due at once. Its folder doesn't exist, which
  // makes the saving fail.
  settings.ScreenshotAt = 0.0;
  settings.ScreenshotPath = (dir / "no" / "such" / "folder.png").string();
  testing::internal::CaptureStderr();
  EXPECT_EQ(Player->Run(*Runtime, settings), RunEnd::ScreenshotFailed);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("folder.png"), std::string::npos);
}

TEST_F(DesktopPlayerTest, RealTimeFramesArePacedToTheTargetRateAndFeedTheClock) {
  Application::SetTargetFrameRate(30);
  RunSettings settings;
  // No fixed frame length is set here, so frames follow the real clock.
  settings.MaxFrames = 6;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Player->Run(*Runtime, settings), RunEnd::FramesDone);
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Pacing can only make a run longer: five waits of a thirtieth of a second at least.
  EXPECT_GE(elapsed, 5.0 / 30.0 - 0.005);
  // Six frames have only five waits between them, but the clock must hold about six thirtieths:
  // the first frame, too, feeds it a full share.
  EXPECT_GE(Runtime->GetClock().UnscaledTime, 6.0 / 30.0 - 0.01);
}

TEST_F(DesktopPlayerTest, SystemPointerShowsAsTheGameAsks) {
  Cursor::SetVisible(false);
  // The game's wish reaches the system pointer through the run loop, so a frame is needed before
  // asking SDL.
  Player->Run(*Runtime, FixedFrames(1));
  // SDL_QUERY reads the pointer's state without changing it.
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  Cursor::SetVisible(true);
  Player->Run(*Runtime, FixedFrames(1));
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(DesktopPlayerTest, GameThatQuitsEndsTheRun) {
  // Asked for before the run starts, quitting still lets one frame be stepped before the run ends.
  Application::Quit();
  EXPECT_EQ(Player->Run(*Runtime, RunSettings{}), RunEnd::GameQuit);
  EXPECT_EQ(Runtime->GetClock().FrameCount, 1u);
}

}  // namespace
}  // namespace engine
