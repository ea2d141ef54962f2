// The real game, started as a player would start it, drawing in a window without a display.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "tests/support/EngineFixture.h"

namespace {

struct Outcome {
  // The exit code, or -1 if the command could not be started or did not exit normally, for example
  // when a signal ended it.
  int Status = -1;
  std::string Output;  // stdout and stderr together
};

// Runs the command through the shell and reads until it closes its output, so a talkative command
// cannot block on a full pipe. The status is available only from pclose, after the reading.
Outcome Shell(const std::string& command) {
  Outcome out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.Output.append(buffer, n);
  const int status = pclose(pipe);
  out.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

// The game's binary with a data folder of its own and no display of the machine's.
std::string Game(const std::string& environment, const testing_support::TempDir& dir, const std::string& args) {
  // The environment text stands among the arguments of env itself, so it can set a variable, as
  // SDL_VIDEODRIVER=offscreen does, or remove one, as -u SDL_VIDEODRIVER does.
  return "env -u DISPLAY -u WAYLAND_DISPLAY " + environment + " " + QUORVEL_BINARY + " play --data-dir " +
         (dir / "data").string() + " " + args;
}

// The defaults describe a failed picture: no size, one flat colour and no spread. A file that
// cannot be loaded therefore fails the checks of its caller instead of needing one of its own.
struct Picture {
  int Width = 0;
  int Height = 0;
  double ShareOfCommonestColour = 1.0;  // colours compared at 4 bits per channel
  int Commonest = -1;                   // that colour: red, green, blue at 4 bits each (0xRGB)
  int ChannelRange = 0;                 // the largest spread of any channel over the picture
  int PlayerColoured = 0;               // pixels close to the player's team colour
  int EnemyColoured = 0;                // pixels close to the computer's team colour
};

// Within 40 per channel of a team colour (0..255).
bool Near(const Uint8* px, int r, int g, int b) {
  // The limit itself is excluded: around a green of 95, the values 56 to 134 pass. The bytes are
  // widened to int before subtracting, so a difference may be negative.
  return std::abs(px[0] - r) < 40 && std::abs(px[1] - g) < 40 && std::abs(px[2] - b) < 40;
}

Picture Inspect(const std::filesystem::path& file) {
  Picture p;
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return p;
  // One known layout for whatever the file holds. On a little-endian machine this format lies in
  // memory as red, green, blue, alpha, so px[0] is red.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return p;
  p.Width = rgba->w;
  p.Height = rgba->h;
  std::map<int, int> colours;
  int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // The pitch is the length of a row in bytes and may be more than 4 * w, so rows are found by
    // it and not by the width.
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      const Uint8* px = row + 4 * x;
      // Keeps the upper 4 bits of each channel, so slightly different shades count as one colour:
      // 31, 26, 51 becomes 1, 1, 3, or 0x113.
      ++colours[(px[0] >> 4) << 8 | (px[1] >> 4) << 4 | (px[2] >> 4)];
      p.PlayerColoured += Near(px, 0, 95, 255) ? 1 : 0;  // the game manager's team colours
      p.EnemyColoured += Near(px, 228, 73, 53) ? 1 : 0;
      for (int c = 0; c < 3; ++c) {
        lo[c] = std::min<int>(lo[c], px[c]);
        hi[c] = std::max<int>(hi[c], px[c]);
      }
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  int commonest = 0;
  for (const auto& [colour, count] : colours)
    if (count > commonest) {
      // Only a larger count replaces the current one, so on a tie the lowest colour value stays,
      // as the map is in ascending order.
      commonest = count;
      p.Commonest = colour;
    }
  p.ShareOfCommonestColour = static_cast<double>(commonest) / (p.Width * p.Height);
  for (int c = 0; c < 3; ++c) p.ChannelRange = std::max(p.ChannelRange, hi[c] - lo[c]);
  return p;
}

// Callers must have asked for --at 3, since the message is searched for that time. A failed ASSERT
// leaves only this function, not the test that called it.
void ExpectShotOfTheGame(const Outcome& run, const std::filesystem::path& shot) {
  ASSERT_EQ(run.Status, 0) << run.Output;
  EXPECT_NE(run.Output.find("saved the frame at 3.000 s"), std::string::npos) << run.Output;
  const Picture picture = Inspect(shot);
  EXPECT_EQ(picture.Width, 540) << "a portrait window of 540 x 960";
  EXPECT_EQ(picture.Height, 960);
  EXPECT_LT(picture.ShareOfCommonestColour, 0.9) << "the frame is not one flat colour";
  EXPECT_GT(picture.ChannelRange, 40);
}

TEST(PlayWindow, GameDrawsItsFrameWithTheOffscreenDriverAndSavesIt) {
  testing_support::TempDir dir;
  const Outcome run =
      Shell(Game("SDL_VIDEODRIVER=offscreen", dir, "--screenshot " + (dir / "shot.png").string() + " --at 3"));
  ExpectShotOfTheGame(run, dir / "shot.png");
}

TEST(PlayWindow, GameDrawsItsFrameUnderXvfb) {
  // command -v fails when the program is not found, and the test is then skipped instead of
  // failing.
  if (Shell("command -v xvfb-run").Status != 0) GTEST_SKIP() << "xvfb-run is not installed";
  testing_support::TempDir dir;
  const Outcome run = Shell("xvfb-run -a -s '-screen 0 1024x1280x24' " +
                            Game("-u SDL_VIDEODRIVER", dir, "--screenshot " + (dir / "shot.png").string() + " --at 3"));
  ExpectShotOfTheGame(run, dir / "shot.png");
}

TEST(PlayWindow, TheBotPlaysTwentySecondsOfLevelOneUnderXvfbInBothTeamColours) {
  if (Shell("command -v xvfb-run").Status != 0) GTEST_SKIP() << "xvfb-run is not installed";
  testing_support::TempDir dir;
  // Mid-battle at 12 s both sides are on the field; by 20 s level 1 is won and its screen is up.
  for (int at : {12, 20}) {
    const std::filesystem::path shot = dir / ("battle" + std::to_string(at) + ".png");
    const Outcome run = Shell(
        "xvfb-run -a -s '-screen 0 1024x1280x24' " +
        Game("-u SDL_VIDEODRIVER", dir, "--autoplay --screenshot " + shot.string() + " --at " + std::to_string(at)));
    ASSERT_EQ(run.Status, 0) << run.Output;
    const Picture picture = Inspect(shot);
    EXPECT_LT(picture.ShareOfCommonestColour, 0.9) << at;
    // The later picture is checked only for not being flat, as the team colours are expected while
    // the battle is on.
    if (at == 12) {
      EXPECT_GT(picture.PlayerColoured, 200);
      EXPECT_GT(picture.EnemyColoured, 200);
    }
  }
}

TEST(PlayWindow, WindowedPlayRunsInRealTimeWithTheGamesOwnPointer) {
  testing_support::TempDir dir;
  // The frame limit makes the game end by itself; Shell would otherwise wait for it without end.
  const Outcome run = Shell(Game("SDL_VIDEODRIVER=offscreen", dir, "--frames 20"));
  EXPECT_EQ(run.Status, 0) << run.Output;
  EXPECT_EQ(run.Output.find("playing headless"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("scene 2 \"BattleScene\" (active)"), std::string::npos) << run.Output;
  // The line breaks are part of the search, so the two objects must come directly under the
  // heading and in this order.
  EXPECT_NE(run.Output.find("\"DontDestroyOnLoad\"\n  SDKInitializer\n  MouseCursor"), std::string::npos) << run.Output;
}

TEST(PlayWindow, WithoutADisplayTheGamePlaysHeadless) {
  testing_support::TempDir dir;
  // SDL has no video driver of this name, so no window can be opened and the game has to go on
  // without one.
  const Outcome run = Shell(Game("SDL_VIDEODRIVER=nosuchdriver", dir, "--frames 30"));
  EXPECT_EQ(run.Status, 0) << run.Output;
  EXPECT_NE(run.Output.find("playing headless"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("scene 2 \"BattleScene\" (active)"), std::string::npos) << run.Output;

  // Playing can do without a window but a screenshot cannot, so the same situation now ends with
  // status 1 and leaves no file.
  const Outcome shot = Shell(Game("SDL_VIDEODRIVER=nosuchdriver", dir, "--screenshot " + (dir / "x.png").string()));
  EXPECT_EQ(shot.Status, 1) << shot.Output;
  EXPECT_NE(shot.Output.find("no window for the screenshot"), std::string::npos) << shot.Output;
  EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));
}

TEST(PlayWindow, TheFirstFrameIsTheLoadingScreen) {
  testing_support::TempDir dir;
  const Outcome run = Shell(Game("SDL_VIDEODRIVER=offscreen", dir, "--screenshot " + (dir / "first.png").string()));
  ASSERT_EQ(run.Status, 0) << run.Output;
  // As bytes, 0.12, 0.1 and 0.2 of 255 are about 31, 26 and 51, which Inspect reduces to 0x113. No
  // --at is given, so the picture is of the first frame.
  const Picture picture = Inspect(dir / "first.png");
  // The loading screen's background, 0.12 0.1 0.2, fills most of it; the black cover is under it.
  EXPECT_EQ(picture.Commonest, (31 >> 4) << 8 | (26 >> 4) << 4 | (51 >> 4)) << std::hex << picture.Commonest;
  EXPECT_GT(picture.ShareOfCommonestColour, 0.5);
}

TEST(PlayWindow, ScreenshotFlagsAreCheckedBeforeAnythingStarts) {
  testing_support::TempDir dir;
  for (const char* args : {"--at 2", "--screenshot a.png --at -1", "--screenshot a.png --at soon",
                           "--headless --screenshot a.png", "--screenshot"}) {
    const Outcome run = Shell(Game("SDL_VIDEODRIVER=nosuchdriver", dir, args));
    // Status 2 with the usage text marks a bad command line, as opposed to the 1 of a screenshot
    // that found no window. The driver here could not open one either, so a 2 shows that the
    // arguments were judged first.
    EXPECT_EQ(run.Status, 2) << args << ": " << run.Output;
    EXPECT_NE(run.Output.find("usage:"), std::string::npos) << args;
  }
}

}  // namespace
