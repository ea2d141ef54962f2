// quorvel: the game's command line. Parses flags, picks a platform, runs.
#include <climits>
#include <cstdio>
#include <exception>
#include <functional>
#include <iomanip>
#include <memory>
#include <tuple>

#include "AllocationCount.h"
#include "Balance.h"
#include "CommandLine.h"
#include "GameStart.h"
#include "NavBake.h"
#include "Replay.h"
#include "SaveStress.h"
#include "Sim.h"
#include "engine/assets/ContentError.h"
#include "engine/base/Report.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/headless/InputScript.h"
#include "engine/platform/sdl/DesktopPlayer.h"
#include "engine/runtime/Engine.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/core/GameBoot.h"
#include "game/replay/BattleFigures.h"

namespace {

// One 60th of a second of game time. It is the frame length proposed to the recording in a
// headless run, and also the fixed frame length of a windowed run that takes a screenshot.
constexpr double HEADLESS_FRAME = 1.0 / 60.0;
// Used when no frame count is given: 600 frames of 1/60 s make 10 game seconds.
constexpr long HEADLESS_FRAMES = 600;
constexpr uint64_t STATS_EVERY_FRAMES = 60;

void PrintScenes() {
  auto print = [](const engine::Scene& s, bool active) {
    std::printf("scene %d \"%s\"%s\n", s.BuildIndex(), s.Name().c_str(), active ? " (active)" : "");
    for (engine::GameObject* root : s.GetRootGameObjects())
      std::printf("  %s%s\n", root->Name.c_str(), root->activeSelf() ? "" : " (inactive)");
  };
  engine::Scene& active = engine::SceneManager::GetActiveScene();
  for (int i = 0; i < engine::SceneManager::SceneCount(); ++i) {
    engine::Scene* s = engine::SceneManager::GetSceneAt(i);
    // The active scene is told by its address, so two scenes with the same name are still kept
    // apart.
    print(*s, s == &active);
  }
  const engine::Scene& kept = engine::SceneManager::KeptScene();
  // The kept scene is printed separately from the indexed ones, and only when it has root objects,
  // so an empty one adds no line.
  if (kept.RootCount()) print(kept, false);
}

// What feeds the game before each frame, with the game time the frame will reach: the input script
// and the autoplay bot.
using FrameFeed = std::function<void(engine::World&, double frameEndTime)>;

// False (with the reason on stderr) when a feed that was asked for cannot be made.
bool MakeFeed(const quorvel::CommandLine& cli, FrameFeed& feed) {
  // Shared pointers, because std::function needs a callable that can be copied. Copies of the feed
  // go on using the same script and the same bot.
  std::shared_ptr<engine::InputScript> script;
  if (cli.InputScript) {
    std::string error;
    auto loaded = engine::InputScript::Load(*cli.InputScript, error);
    if (!loaded) {
      engine::Report(error);
      return false;
    }
    script = std::make_shared<engine::InputScript>(std::move(*loaded));
  }
  std::shared_ptr<quorvel::AutoplayBot> bot;
  if (cli.Autoplay) bot = quorvel::AutoplayBot::Make(cli.Bot, {cli.Seed, true});
  // Nothing was asked for, which is no failure: the feed stays empty, and RunHeadless tests it
  // before calling.
  if (!script && !bot) return true;
  // When both are present the script writes to the input first and the bot acts on that same input
  // afterwards.
  feed = [script, bot](engine::World& e, double time) {
    if (script) script->Feed(e.GetInput(), time);
    if (bot) bot->Tick(e.GetInput());
  };
  return true;
}

int RunHeadless(const quorvel::CommandLine& cli, const FrameFeed& feed, quorvel::GameRecording& recording) {
  engine::Engine& e = engine::Engine::Current();
  // Without a window the statistics line goes to standard output once a game second.
  std::optional<engine::FrameStatistics> statistics;
  if (cli.Stats) {
    statistics.emplace();
    statistics->Watch(e, quorvel::AllocationsCounted() ? &quorvel::AllocationCount : nullptr, &quorvel::BattleFigures);
    statistics->SetTiming(true);
  }
  const long frames = cli.Frames.value_or(HEADLESS_FRAMES);
  // A quit request is looked at only between frames, so the frame that raised it still completes,
  // its AfterFrame call included. With a count of 0 no frame runs and the scenes are still
  // printed.
  for (long i = 0; i < frames && !engine::Application::QuitRequested(); ++i) {
    // Asked once per frame, before the feed: the recording may replace the proposed 1/60 s, and
    // the feed's end time and the step must use the same length. At clock time 2.0 with 1/60 s the
    // feed is told about 2.0167.
    const double seconds = recording.FrameSeconds(HEADLESS_FRAME);
    if (feed) feed(e, e.GetClock().Time + seconds);
    e.Step(seconds);
    recording.AfterFrame();
    if (statistics && e.GetClock().FrameCount % STATS_EVERY_FRAMES == 0)
      std::printf("%s\n", statistics->Line().c_str());
  }
  PrintScenes();
  return 0;
}

int RunWindowed(engine::DesktopPlayer& player, const quorvel::CommandLine& cli, const FrameFeed& feed,
                quorvel::GameRecording& recording) {
  engine::Engine& e = engine::Engine::Current();
  engine::RunSettings settings;
  settings.MaxFrames = cli.Frames;
  settings.BeforeFrame = feed;
  // Captures the recording by reference, which holds because Run returns before this function
  // does.
  settings.FrameSeconds = [&](double seconds) { return std::optional<double>(recording.FrameSeconds(seconds)); };
  settings.AfterFrame = [&](engine::World&) { recording.AfterFrame(); };
  engine::FrameStatistics statistics;
  std::unique_ptr<engine::DevPanel> panel = quorvel::MakeDevPanel(cli, player, e, statistics);
  // A borrowed pointer: the panel is owned by the local above and has to live until Run is over.
  settings.Overlay = panel.get();
  if (cli.Screenshot) {
    settings.FixedFrameSeconds = HEADLESS_FRAME;
    // Either the panel or the player takes the picture. When it is the panel, the player's
    // screenshot settings stay unset; otherwise a missing time means 0 s.
    if (!quorvel::DevPanelTakesShot(cli)) {
      settings.ScreenshotAt = cli.ScreenshotAt.value_or(0.0);
      settings.ScreenshotPath = *cli.Screenshot;
    }
    settings.PauseWhenUnfocused = false;
  }
  const engine::RunEnd end = player.Run(e, settings);
  // When the panel takes the shot, a game quit is the successful end. It has to be caught before
  // the switch, whose GameQuit case reports a missing screenshot and returns 1.
  if (end == engine::RunEnd::GameQuit && quorvel::DevPanelTakesShot(cli)) return 0;
  switch (end) {
    case engine::RunEnd::ScreenshotSaved:
      std::printf("quorvel: saved the frame at %.3f s to %s\n", e.GetClock().Time, cli.Screenshot->c_str());
      return 0;
    case engine::RunEnd::ScreenshotFailed:
      return 1;
    case engine::RunEnd::FramesDone:
      PrintScenes();
      return 0;
    case engine::RunEnd::WindowClosed:
    case engine::RunEnd::GameQuit:
      if (cli.Screenshot) {
        engine::ReportLine() << std::fixed << std::setprecision(3) << "the game ended at " << e.GetClock().Time
                             << " s, before the screenshot at " << *settings.ScreenshotAt << " s";
        return 1;
      }
      return 0;
  }
  return 0;
}

}  // namespace

// Exit code 2 means a bad command line or a feed that could not be made, and 1 a screenshot that
// could not be taken. Help and the separate commands return before any data folder is resolved or
// window opened.
int main(int argc, char** argv) {
  std::string error;
  auto cli = quorvel::CommandLine::Parse(argc, argv, error);
  if (!cli) {
    engine::Report(error);
    std::fprintf(stderr, "\n%s", quorvel::CommandLine::Usage().c_str());
    return 2;
  }
  if (cli->Help) {
    std::fputs(quorvel::CommandLine::Usage().c_str(), stdout);
    return 0;
  }
  if (cli->Command == "save-stress") {
    // Never the player's own preferences: the folder must be named.
    if (!cli->DataDir) {
      engine::Report("save-stress needs --data-dir DIR");
      return 2;
    }
    // Without a given number of saves the limit is LONG_MAX, in practice a run that goes on until
    // it is stopped.
    return quorvel::RunSaveStress(*cli->DataDir, cli->Saves.value_or(LONG_MAX), stdout);
  }
  if (cli->Command == "sim") return quorvel::RunSim(*cli);
  if (cli->Command == "balance") return quorvel::RunBalance(*cli);
  if (cli->Command == "replay") return quorvel::RunReplay(*cli);
  if (cli->Command == "bake-nav") return quorvel::RunNavBake();
  std::optional<std::filesystem::path> named;
  if (cli->DataDir) named = *cli->DataDir;
  auto dataFolder = engine::DataFolder::Resolve(named);
  FrameFeed feed;
  // Done before the window opens, so an unreadable input script ends the run without one
  // appearing.
  if (!MakeFeed(*cli, feed)) return 2;

  // The window outlives the engine that draws into it.
  std::unique_ptr<engine::DesktopPlayer> player;
  if (!cli->Headless) {
    engine::WindowSettings window;
    if (cli->Window) std::tie(window.Width, window.Height) = *cli->Window;
    engine::DesktopOpening opening = engine::DesktopPlayer::Open(window);
    // A screenshot needs a window, so failing to open one is an error here; any other run goes on
    // headless.
    if (!opening.Player && cli->Screenshot) {
      engine::Report("no window for the screenshot: " + opening.Error);
      return 1;
    }
    if (!opening.Player) std::fprintf(stdout, "quorvel: no window (%s); playing headless.\n", opening.Error.c_str());
    // After a failed opening this moves a null pointer, and a null player is what selects the
    // headless path below.
    player = std::move(opening.Player);
  }

  // The order matters: the player is attached before the game boots, and the recording is made
  // after booting but before the first frame. On leaving, the recording is destroyed before the
  // engine it refers to.
  return quorvel::RunGuarded([&] {
    engine::Engine engine(quorvel::GameEngineOptions(cli->Seed, player != nullptr));
    if (player) player->Attach(engine);
    quorvel::BootOptions boot;
    // An unresolved folder becomes an empty path, with which the game keeps its preferences in
    // memory.
    boot.DataFolder = dataFolder.value_or(std::filesystem::path());
    boot.Lang = cli->Lang;
    boot.Scene = cli->Scene;
    boot.MousePointer = player && !cli->Screenshot;
    quorvel::BootGame(boot);
    quorvel::GameRecording recording(engine, *cli, boot, dataFolder);
    return player ? RunWindowed(*player, *cli, feed, recording) : RunHeadless(*cli, feed, recording);
  });
}
