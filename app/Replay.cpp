/*
 * Records a game as it is played and plays such a recording back to see whether it comes to the
 * same end. GameRecording notes each frame's length and state and, when a level finishes, saves a
 * replay closed with LevelEnd. RunReplay rebuilds the start from the file (preferences, seed, boot
 * options, language), steps the engine by the recorded frame lengths and compares state and end.
 * Both sides go through LevelEnd, StateDigest and LevelWatcher, so a change to one of them bears
 * on recordings already made.
 */
#include "Replay.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "GameStart.h"
#include "TemporaryFolder.h"
#include "engine/base/Report.h"
#include "engine/core/Application.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/DesktopPlayer.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefStore.h"
#include "engine/replay/BuildIdentity.h"
#include "engine/replay/ReplayFolder.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/runtime/Engine.h"
#include "game/replay/StateDigest.h"

namespace quorvel {

namespace {

// Paired by index with UNIT_NAMES: both need the same order and length, as LevelEnd walks the two
// together.
constexpr UnitType UNIT_TYPES[] = {UnitType::FIGHTER, UnitType::GUNNER, UnitType::WALL};
const char* const UNIT_NAMES[] = {"FIGHTER", "GUNNER", "WALL"};

int Of(const std::map<UnitType, int>& m, UnitType t) {
  auto it = m.find(t);
  return it == m.end() ? 0 : it->second;
}

// Scene and language choice are written only when given, and BootOptionsOf reads a missing one
// back as none.
engine::ReplayFile::Values StartValues(const engine::Engine& e, const BootOptions& boot) {
  engine::ReplayFile::Values start;
  if (boot.Scene) start.emplace_back("scene", *boot.Scene);
  if (boot.Lang) start.emplace_back("lang", *boot.Lang);
  start.emplace_back("pointer", boot.MousePointer ? "1" : "0");
  // The language the device gave, which a machine with another locale would not.
  auto* platform = const_cast<engine::Engine&>(e).FindService<engine::PlatformServices>();
  if (platform) start.emplace_back("language", std::to_string(static_cast<int>(platform->Language)));
  start.emplace_back("game", std::string(engine::BuildIdentity::Label()));
  return start;
}

}  // namespace

// RunReplay compares these values as a whole with the recorded ones, so keys, order and text
// format are part of what a replay file must match.
engine::ReplayFile::Values LevelEnd(const LevelResult& r, uint64_t frame) {
  engine::ReplayFile::Values end = {{"level", std::to_string(r.Level)},
                                    {"result", r.Win ? "win" : "loss"},
                                    {"frame", std::to_string(frame)},
                                    {"gold", std::to_string(r.GoldAfterClaim)}};
  for (size_t i = 0; i < std::size(UNIT_TYPES); ++i)
    end.emplace_back(std::string("unit.") + UNIT_NAMES[i], std::to_string(Of(r.UnitLevels, UNIT_TYPES[i])));
  return end;
}

// A win of level 1 at frame 3012 with 50 gold and each unit at 1 gives "level 1 won at frame 3012,
// gold 50, unit levels FIGHTER 1 GUNNER 1 WALL 1"; a missing number shows as "?".
std::string DescribeEnd(const engine::ReplayFile::Values& end) {
  auto get = [&](const char* key) { return engine::ReplayFile::Find(end, key).value_or("?"); };
  std::string text = "level " + get("level") + (get("result") == "win" ? " won" : " lost") + " at frame " +
                     get("frame") + ", gold " + get("gold") + ", unit levels";
  for (const char* name : UNIT_NAMES)
    text += std::string(" ") + name + " " + get((std::string("unit.") + name).c_str());
  return text;
}

GameRecording::GameRecording(engine::Engine& e, const CommandLine& cli, const BootOptions& boot,
                             std::optional<std::filesystem::path> dataFolder)
    : Runtime(e) {
  // A named file wins over the data folder. With neither, frames are still recorded but AfterFrame
  // saves nothing.
  if (cli.Record)
    File = *cli.Record;
  else if (dataFolder && !dataFolder->empty())
    Folder = engine::ReplayFolder::In(*dataFolder);
  // RunReplay puts these preferences back before booting, so they must be taken before the first
  // frame can change them.
  Recorder = std::make_unique<engine::ReplayRecorder>(Runtime, cli.Seed, StartValues(Runtime, boot),
                                                      Runtime.Service<engine::PreferenceService>().Store().Values());
}

double GameRecording::FrameSeconds(double seconds) {
  Recorder->NoteFrameSeconds(seconds);
  return seconds;
}

void GameRecording::AfterFrame() {
  // Comes before the snapshot below, so that the frame which finished the level is part of its
  // replay.
  Recorder->AfterFrame([] { return StateDigest(); });
  std::optional<LevelResult> result = Watcher.Update();
  if (!result || (!File && !Folder)) return;
  const engine::ReplayFile replay = Recorder->Snapshot(LevelEnd(*result, Runtime.GetClock().FrameCount), StateDigest());
  const std::filesystem::path path =
      File ? *File : engine::ReplayFolder::NewFile(*Folder, "level" + std::to_string(result->Level));
  std::string error;
  if (!replay.Save(path, error)) {
    engine::ReportLine() << "replay " << path.string() << " " << error;
    return;
  }
  // Reached only after a good save, so a failed write costs no older replay.
  if (Folder) engine::ReplayFolder::KeepNewest(*Folder);
}

BootOptions BootOptionsOf(const engine::ReplayFile& file) {
  BootOptions boot;
  boot.Scene = engine::ReplayFile::Find(file.Start, "scene");
  boot.Lang = engine::ReplayFile::Find(file.Start, "lang");
  boot.MousePointer = engine::ReplayFile::Find(file.Start, "pointer").value_or("0") == "1";
  return boot;
}

int RunReplay(const CommandLine& cli) {
  const std::string name = *cli.ReplayFile;
  std::string error;
  std::optional<engine::ReplayFile> file =
      engine::ReplayFile::Load(name, std::string(engine::BuildIdentity::Value()), error);
  if (!file) {
    engine::ReportLine() << "replay " << name << " refused: it " << error;
    return 2;
  }
  if (file->Frames.empty()) {
    engine::ReportLine() << "replay " << name << " refused: it holds no frames";
    return 2;
  }
  // The stored values are set into a folder of the replay's own; the player's are never touched.
  const TemporaryFolder dataFolder("quorvel-replay");
  {
    // Filled, saved and closed before BootGame is given the same folder, so the game starts from
    // the recorded preferences.
    std::unique_ptr<engine::PrefStore> store = engine::PrefStore::Open(dataFolder.Path());
    for (const auto& [key, value] : file->Prefs) store->SetInt(key, value);
    store->Save();
  }

  std::unique_ptr<engine::DesktopPlayer> window;
  if (!cli.Headless) {
    engine::WindowSettings settings;
    if (!file->Screens.empty()) {
      settings.Width = file->Screens.front().Width;
      settings.Height = file->Screens.front().Height;
    }
    if (cli.Window) std::tie(settings.Width, settings.Height) = *cli.Window;
    engine::DesktopOpening opening = engine::DesktopPlayer::Open(settings);
    // Not an error: window stays null, and the tests on it below choose the headless path.
    if (!opening.Player) std::fprintf(stdout, "quorvel: no window (%s); replaying headless.\n", opening.Error.c_str());
    window = std::move(opening.Player);
  }

  return RunGuarded([&] {
    engine::Engine engine(GameEngineOptions(file->Seed, window != nullptr));
    if (window) window->Attach(engine);
    BootOptions boot = BootOptionsOf(*file);
    boot.DataFolder = dataFolder.Path();
    BootGame(boot);
    // Set after booting, as StartValues reads it from a booted game, so that it replaces the
    // language of this machine.
    if (auto language = engine::ReplayFile::Find(file->Start, "language"))
      engine.Service<engine::PlatformServices>().Language =
          static_cast<engine::SystemLanguage>(std::atoi(language->c_str()));

    engine::ReplayPlayer player(engine, *file);
    LevelWatcher watcher;
    // Each finished level replaces the one before, so what is compared is the latest one reached.
    std::optional<engine::ReplayFile::Values> reached;
    auto afterFrame = [&](engine::World& e) {
      player.AfterFrame([] { return StateDigest(); });
      if (std::optional<LevelResult> result = watcher.Update()) reached = LevelEnd(*result, e.GetClock().FrameCount);
    };
    if (window) {
      engine::RunSettings settings;
      settings.PauseWhenUnfocused = false;
      // The measured time is ignored: the game has to be stepped by the recorded frame lengths to
      // reach the recorded states.
      settings.FrameSeconds = [&](double) { return player.NextFrameSeconds(); };
      settings.AfterFrame = afterFrame;
      settings.MaxFrames = cli.Frames;
      engine::FrameStatistics statistics;
      // Declared after the statistics it is given, so that it is destroyed before them.
      std::unique_ptr<engine::DevPanel> panel = MakeDevPanel(cli, *window, engine, statistics);
      settings.Overlay = panel.get();
      const engine::RunEnd end = window->Run(engine, settings);
      if (end == engine::RunEnd::WindowClosed || (end == engine::RunEnd::FramesDone && !player.Finished())) {
        std::printf("quorvel: replay stopped at frame %llu of %llu\n",
                    static_cast<unsigned long long>(engine.GetClock().FrameCount),
                    static_cast<unsigned long long>(file->FrameCount()));
        return 0;
      }
    } else {
      while (std::optional<double> seconds = player.NextFrameSeconds()) {
        engine.Step(*seconds);
        afterFrame(engine);
        if (cli.Frames && static_cast<long>(engine.GetClock().FrameCount) >= *cli.Frames) break;
      }
    }

    const std::string recorded = DescribeEnd(file->End);
    // A replay in which no level finished never counts as the same end.
    const bool sameEnd = reached && *reached == file->End;
    if (sameEnd && !player.FirstDifference()) {
      std::printf("quorvel: replay %s: %s, as recorded\n", name.c_str(), recorded.c_str());
      return 0;
    }
    std::string what;
    if (player.FirstDifference()) {
      // With marks at frames 60, 120 and 180 and the first difference at 180, this ends at 120; it
      // stays 0 when no mark comes earlier.
      uint64_t lastSame = 0;
      for (const engine::ReplayFile::StateMark& m : file->Marks)
        if (m.Frame < *player.FirstDifference()) lastSame = m.Frame;
      what = "the state first differs at frame " + std::to_string(*player.FirstDifference()) +
             " (it was the same at frame " + std::to_string(lastSame) + ")";
    } else {
      what = "the state never differed at a recorded second, but the end did";
    }
    std::printf("quorvel: replay %s differs from the recording: %s; recorded %s; replayed %s\n", name.c_str(),
                what.c_str(), recorded.c_str(), reached ? DescribeEnd(*reached).c_str() : "no level finished");
    // The difference is printed either way; it changes the exit code only with --verify.
    return cli.Verify ? 1 : 0;
  });
}

}  // namespace quorvel
