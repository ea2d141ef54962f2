#include "Sim.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "TemporaryFolder.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/Fields.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/LevelWatcher.h"
#include "game/core/GameBoot.h"

namespace quorvel {

namespace {

namespace fs = std::filesystem;

constexpr double FRAME = 1.0 / 60.0;
// A level the bot cannot finish in this much game time, or lose this often, ends the run.
constexpr double MAX_LEVEL_SECONDS = 30 * 60;
constexpr int MAX_ATTEMPTS = 25;
// Between levels the bot needs a few seconds at most to claim, upgrade and press play.
constexpr double MAX_IDLE_SECONDS = 120;

// Fills a fresh folder for one run's preferences: left empty, or given a copy of the database of
// --data-dir.
void FillRunFolder(const CommandLine& cli, const fs::path& folder) {
  if (cli.dataDir) {
    for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm"}) {
      std::error_code ec;
      if (fs::exists(fs::path(*cli.dataDir) / name))
        fs::copy_file(fs::path(*cli.dataDir) / name, folder / name, fs::copy_options::overwrite_existing, ec);
    }
  }
}

std::string TypeCounts(const std::map<UnitType, int>& counts) {
  std::string out = "{";
  bool first = true;
  for (UnitType t : {UnitType::FIGHTER, UnitType::GUNNER, UnitType::WALL}) {
    auto it = counts.find(t);
    out += (first ? "\"" : ",\"") + std::string(engine::EnumName(t)) + "\":" + std::to_string(it == counts.end() ? 0 : it->second);
    first = false;
  }
  return out + "}";
}

void PrintJson(const LevelResult& r, unsigned long long seed) {
  std::printf("{\"level\":%d,\"seed\":%llu,\"result\":\"%s\",\"game_seconds\":%.2f,\"units_drawn\":%s,"
              "\"computer_units\":%d,\"gold\":%d,\"unit_levels\":%s}\n",
              r.level, seed, r.win ? "win" : "loss", r.gameSeconds, TypeCounts(r.unitsDrawn).c_str(), r.computerUnits,
              r.goldAfterClaim, TypeCounts(r.unitLevels).c_str());
  std::fflush(stdout);
}

struct RunSummary {
  int wins = 0;
  int losses = 0;
  double gameSeconds = 0;
  bool completed = false;
};

RunSummary PlayRun(const CommandLine& cli, int run, bool live) {
  const unsigned long long seed = cli.seed + static_cast<unsigned long long>(run);
  // Removed when the run ends, also when the process is interrupted or terminated.
  const TemporaryFolder runFolder("quorvel-sim");
  const fs::path& folder = runFolder.Path();
  FillRunFolder(cli, folder);
  RunSummary summary;
  {
    engine::EngineOptions options;
    options.seed = seed;
    options.deterministic = true;
    engine::Engine engine(options);
    BootOptions boot;
    boot.dataFolder = folder;
    boot.lang = cli.lang;
    BootGame(boot);
    engine::PlayerPrefs::SetInt("LEVEL", cli.firstLevel);
    engine::PlayerPrefs::Save();

    AutoplayBot bot({seed, cli.upgrades});
    LevelWatcher watcher;
    int attempts = 0;
    int level = cli.firstLevel;
    double idleSince = 0;
    while (true) {
      bot.Tick(engine.GetInput());
      engine.Step(FRAME);
      if (std::optional<LevelResult> result = watcher.Update()) {
        if (cli.json) PrintJson(*result, seed);
        summary.gameSeconds += result->gameSeconds;
        ++(result->win ? summary.wins : summary.losses);
        attempts = result->win ? 0 : attempts + 1;
        level = engine::PlayerPrefs::GetInt("LEVEL", 1);
        if (level > cli.lastLevel) {
          summary.completed = true;
          break;
        }
        if (attempts >= MAX_ATTEMPTS) {
          std::fprintf(stderr, "\nquorvel sim: run %d gave up on level %d after %d losses\n", run + 1, level, attempts);
          break;
        }
      }
      if (watcher.Playing()) {
        idleSince = engine::Time::NowPrecise();
      } else if (engine::Time::NowPrecise() - idleSince > MAX_IDLE_SECONDS) {
        std::fprintf(stderr, "\nquorvel sim: run %d: no level started for %.0f game seconds\n", run + 1,
                     MAX_IDLE_SECONDS);
        break;
      }
      if (watcher.Elapsed() > MAX_LEVEL_SECONDS) {
        std::fprintf(stderr, "\nquorvel sim: run %d: level %d did not end in %.0f game seconds\n", run + 1, level,
                     MAX_LEVEL_SECONDS);
        break;
      }
      if (live && engine::Time::FrameCount() % 120 == 0)
        std::fprintf(stderr, "\r\033[Krun %d/%d  level %d  won %d  lost %d  %.0f s in level", run + 1, cli.runs, level,
                     summary.wins, summary.losses, watcher.Elapsed());
    }
  }
  return summary;
}

}  // namespace

int RunSim(const CommandLine& cli) {
  const bool live = isatty(STDERR_FILENO) != 0;
  int failed = 0;
  try {
    for (int run = 0; run < cli.runs; ++run) {
      const auto start = std::chrono::steady_clock::now();
      const RunSummary s = PlayRun(cli, run, live);
      const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (live) std::fputs("\r\033[K", stderr);
      rusage usage{};
      getrusage(RUSAGE_SELF, &usage);
      if (!cli.json)
        std::printf("run %d (seed %llu): levels %d-%d %s, %d won, %d lost, %.0f game seconds in %.1f s, "
                    "peak memory %.1f MB\n",
                    run + 1, cli.seed + static_cast<unsigned long long>(run), cli.firstLevel, cli.lastLevel,
                    s.completed ? "done" : "not finished", s.wins, s.losses, s.gameSeconds, wall,
                    static_cast<double>(usage.ru_maxrss) / 1024.0);
      if (!s.completed) ++failed;
    }
  } catch (const engine::ContentError& e) {
    std::fprintf(stderr, "quorvel: refused content: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quorvel sim: %s\n", e.what());
    return 2;
  }
  return failed ? 1 : 0;
}

}  // namespace quorvel
