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

constexpr UnitType UNIT_TYPES[] = {UnitType::FIGHTER, UnitType::GUNNER, UnitType::WALL};
const char* const UNIT_NAMES[] = {"FIGHTER", "GUNNER", "WALL"};

int Of(const std::map<UnitType, int>& m, UnitType t) {
  auto it = m.find(t);
  return it == m.end() ? 0 : it->second;
}

engine::ReplayFile::Values StartValues(const engine::Engine& e, const BootOptions& boot) {
  engine::ReplayFile::Values start;
  if (boot.scene) start.emplace_back("scene", *boot.scene);
  if (boot.lang) start.emplace_back("lang", *boot.lang);
  start.emplace_back("pointer", boot.mousePointer ? "1" : "0");
  // The language the device gave, which a machine with another locale would not.
  auto* platform = const_cast<engine::Engine&>(e).FindService<engine::PlatformServices>();
  if (platform) start.emplace_back("language", std::to_string(static_cast<int>(platform->language)));
  start.emplace_back("game", std::string(engine::BuildIdentity::Label()));
  return start;
}

}  // namespace

engine::ReplayFile::Values LevelEnd(const LevelResult& r, uint64_t frame) {
  engine::ReplayFile::Values end = {{"level", std::to_string(r.level)},
                                    {"result", r.win ? "win" : "loss"},
                                    {"frame", std::to_string(frame)},
                                    {"gold", std::to_string(r.goldAfterClaim)}};
  for (size_t i = 0; i < std::size(UNIT_TYPES); ++i)
    end.emplace_back(std::string("unit.") + UNIT_NAMES[i], std::to_string(Of(r.unitLevels, UNIT_TYPES[i])));
  return end;
}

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
    : engine(e) {
  if (cli.record)
    file = *cli.record;
  else if (dataFolder && !dataFolder->empty())
    folder = engine::ReplayFolder::In(*dataFolder);
  recorder = std::make_unique<engine::ReplayRecorder>(engine, cli.seed, StartValues(engine, boot),
                                                      engine.Service<engine::PreferenceService>().Store().Values());
}

double GameRecording::FrameSeconds(double seconds) {
  recorder->NoteFrameSeconds(seconds);
  return seconds;
}

void GameRecording::AfterFrame() {
  recorder->AfterFrame([] { return StateDigest(); });
  std::optional<LevelResult> result = watcher.Update();
  if (!result || (!file && !folder)) return;
  const engine::ReplayFile replay = recorder->Snapshot(LevelEnd(*result, engine.GetClock().frameCount), StateDigest());
  const std::filesystem::path path =
      file ? *file : engine::ReplayFolder::NewFile(*folder, "level" + std::to_string(result->level));
  std::string error;
  if (!replay.Save(path, error)) {
    engine::ReportLine() << "replay " << path.string() << " " << error;
    return;
  }
  if (folder) engine::ReplayFolder::KeepNewest(*folder);
}

BootOptions BootOptionsOf(const engine::ReplayFile& file) {
  BootOptions boot;
  boot.scene = engine::ReplayFile::Find(file.start, "scene");
  boot.lang = engine::ReplayFile::Find(file.start, "lang");
  boot.mousePointer = engine::ReplayFile::Find(file.start, "pointer").value_or("0") == "1";
  return boot;
}

int RunReplay(const CommandLine& cli) {
  const std::string name = *cli.replayFile;
  std::string error;
  std::optional<engine::ReplayFile> file =
      engine::ReplayFile::Load(name, std::string(engine::BuildIdentity::Value()), error);
  if (!file) {
    engine::ReportLine() << "replay " << name << " refused: it " << error;
    return 2;
  }
  if (file->frames.empty()) {
    engine::ReportLine() << "replay " << name << " refused: it holds no frames";
    return 2;
  }
  // The stored values are set into a folder of the replay's own; the player's are never touched.
  const TemporaryFolder dataFolder("quorvel-replay");
  {
    std::unique_ptr<engine::PrefStore> store = engine::PrefStore::Open(dataFolder.Path());
    for (const auto& [key, value] : file->prefs) store->SetInt(key, value);
    store->Save();
  }

  std::unique_ptr<engine::DesktopPlayer> window;
  if (!cli.headless) {
    engine::WindowSettings settings;
    if (!file->screens.empty()) {
      settings.Width = file->screens.front().width;
      settings.Height = file->screens.front().height;
    }
    if (cli.window) std::tie(settings.Width, settings.Height) = *cli.window;
    engine::DesktopOpening opening = engine::DesktopPlayer::Open(settings);
    if (!opening.Player) std::fprintf(stdout, "quorvel: no window (%s); replaying headless.\n", opening.Error.c_str());
    window = std::move(opening.Player);
  }

  return RunGuarded([&] {
    engine::Engine engine(GameEngineOptions(file->seed, window != nullptr));
    if (window) window->Attach(engine);
    BootOptions boot = BootOptionsOf(*file);
    boot.dataFolder = dataFolder.Path();
    BootGame(boot);
    if (auto language = engine::ReplayFile::Find(file->start, "language"))
      engine.Service<engine::PlatformServices>().language =
          static_cast<engine::SystemLanguage>(std::atoi(language->c_str()));

    engine::ReplayPlayer player(engine, *file);
    LevelWatcher watcher;
    std::optional<engine::ReplayFile::Values> reached;
    auto afterFrame = [&](engine::World& e) {
      player.AfterFrame([] { return StateDigest(); });
      if (std::optional<LevelResult> result = watcher.Update()) reached = LevelEnd(*result, e.GetClock().frameCount);
    };
    if (window) {
      engine::RunSettings settings;
      settings.pauseWhenUnfocused = false;
      settings.frameSeconds = [&](double) { return player.NextFrameSeconds(); };
      settings.afterFrame = afterFrame;
      settings.maxFrames = cli.frames;
      engine::FrameStatistics statistics;
      std::unique_ptr<engine::Inspector> inspector = MakeInspector(cli, *window, engine, statistics);
      settings.overlay = inspector.get();
      const engine::RunEnd end = window->Run(engine, settings);
      if (end == engine::RunEnd::WindowClosed || (end == engine::RunEnd::FramesDone && !player.Finished())) {
        std::printf("quorvel: replay stopped at frame %llu of %llu\n",
                    static_cast<unsigned long long>(engine.GetClock().frameCount),
                    static_cast<unsigned long long>(file->FrameCount()));
        return 0;
      }
    } else {
      while (std::optional<double> seconds = player.NextFrameSeconds()) {
        engine.Step(*seconds);
        afterFrame(engine);
        if (cli.frames && static_cast<long>(engine.GetClock().frameCount) >= *cli.frames) break;
      }
    }

    const std::string recorded = DescribeEnd(file->end);
    const bool sameEnd = reached && *reached == file->end;
    if (sameEnd && !player.FirstDifference()) {
      std::printf("quorvel: replay %s: %s, as recorded\n", name.c_str(), recorded.c_str());
      return 0;
    }
    std::string what;
    if (player.FirstDifference()) {
      uint64_t lastSame = 0;
      for (const engine::ReplayFile::StateMark& m : file->marks)
        if (m.frame < *player.FirstDifference()) lastSame = m.frame;
      what = "the state first differs at frame " + std::to_string(*player.FirstDifference()) +
             " (it was the same at frame " + std::to_string(lastSame) + ")";
    } else {
      what = "the state never differed at a recorded second, but the end did";
    }
    std::printf("quorvel: replay %s differs from the recording: %s; recorded %s; replayed %s\n", name.c_str(),
                what.c_str(), recorded.c_str(), reached ? DescribeEnd(*reached).c_str() : "no level finished");
    return cli.verify ? 1 : 0;
  });
}

}  // namespace quorvel
