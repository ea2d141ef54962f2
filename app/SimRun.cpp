/*
 * Plays one seeded game in a temporary folder, frame by frame: the bot provides input, the engine
 * steps, and a watcher tells when an attempt has ended. The loop stops when the stored level
 * passes the last one, after too many losses in a row, or when a limit in game time is exceeded;
 * the last two leave a reason in the outcome. EncodeLevel and DecodeLevel turn an attempt into
 * text and back, and must keep the same fields in the same order.
 */
#include "SimRun.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "TemporaryFolder.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "game/core/GameBoot.h"

namespace quorvel {

namespace {

namespace fs = std::filesystem;

constexpr double FRAME = 1.0 / 60.0;
// A level the bot cannot finish in this much game time ends the run.
constexpr double MAX_LEVEL_SECONDS = 30 * 60;
// Between levels the bot needs a few seconds at most to claim, upgrade and press play.
constexpr double MAX_IDLE_SECONDS = 120;
// The order is part of the text format, as both the encoder and the decoder walk this array.
constexpr UnitType TYPES[] = {UnitType::FIGHTER, UnitType::GUNNER, UnitType::WALL};

// Fills a fresh folder for one run's preferences: left empty, or given a copy of the database of
// --data-dir.
void FillRunFolder(const RunPlan& plan, const fs::path& folder) {
  if (plan.DataDir) {
    // The companion files matter: with SQLite's write-ahead log, recent commits may be in the -wal
    // file and not yet in the main one.
    for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm"}) {
      std::error_code ec;
      if (fs::exists(fs::path(*plan.DataDir) / name))
        fs::copy_file(fs::path(*plan.DataDir) / name, folder / name, fs::copy_options::overwrite_existing, ec);
    }
  }
}

// The format must take an int first and a floating-point value second, which is why a count of
// losses is printed with %.0f.
std::string Problem(const char* format, int a, double b) {
  char text[160];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

RunOutcome PlayRun(const RunPlan& plan, const std::function<void(const LevelResult&)>& onLevel) {
  // Removed when the run ends, also when the process is interrupted or terminated.
  const TemporaryFolder runFolder("quorvel-sim");
  const fs::path& folder = runFolder.Path();
  FillRunFolder(plan, folder);
  RunOutcome outcome;
  {
    // The inner block ends the bot and the engine before memory use is read and before the folder
    // is removed.
    engine::EngineOptions options;
    options.Seed = plan.Seed;
    options.Deterministic = true;
    engine::Engine engine(options);
    BootOptions boot;
    boot.DataFolder = folder;
    boot.Lang = plan.Lang;
    BootGame(boot);
    // Set after the boot, which receives the data folder, so that a copied save starts at the
    // plan's level whatever it had stored.
    engine::PlayerPrefs::SetInt("LEVEL", plan.FirstLevel);
    engine::PlayerPrefs::Save();

    std::unique_ptr<AutoplayBot> bot = AutoplayBot::Make(plan.Bot, {plan.Seed, plan.Upgrades});
    LevelWatcher watcher;
    int attempts = 0;
    int level = plan.FirstLevel;
    double idleSince = 0;
    while (true) {
      bot->Tick(engine.GetInput());
      engine.Step(FRAME);
      if (std::optional<LevelResult> result = watcher.Update()) {
        outcome.Levels.push_back(*result);
        if (onLevel) onLevel(*result);
        // Counts losses in a row: a win resets it, and with MaxAttempts at 25 the 25th straight
        // loss ends the run.
        attempts = result->Win ? 0 : attempts + 1;
        level = engine::PlayerPrefs::GetInt("LEVEL", 1);
        if (level > plan.LastLevel) {
          outcome.Completed = true;
          break;
        }
        if (attempts >= plan.MaxAttempts) {
          outcome.Problem = Problem("gave up on level %d after %.0f losses", level, attempts);
          break;
        }
      }
      if (watcher.Playing()) {
        // Renewed on each frame of play, so the idle limit measures the time since play last
        // stopped, or since time 0 before the first level.
        idleSince = engine::Time::NowPrecise();
      } else if (engine::Time::NowPrecise() - idleSince > MAX_IDLE_SECONDS) {
        outcome.Problem = Problem("level %d did not start for %.0f game seconds", level, MAX_IDLE_SECONDS);
        break;
      }
      if (watcher.Elapsed() > MAX_LEVEL_SECONDS) {
        outcome.Problem = Problem("level %d did not end in %.0f game seconds", level, MAX_LEVEL_SECONDS);
        break;
      }
    }
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in kilobytes, so 204800 becomes 200 MB. It is the peak of the whole
  // process, and so describes one run only while each has its own process.
  outcome.PeakMemoryMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return outcome;
}

std::string EncodeLevel(const LevelResult& r) {
  std::ostringstream out;
  char seconds[64];
  // Hexadecimal notation keeps every bit of the double, where a rounded decimal could come back
  // slightly different.
  std::snprintf(seconds, sizeof seconds, "%a", r.GameSeconds);
  out << r.Level << ' ' << (r.Win ? 1 : 0) << ' ' << seconds << ' ' << r.ComputerUnits << ' ' << r.GoldAtStart << ' '
      << r.GoldAfterClaim;
  auto of = [](const std::map<UnitType, int>& m, UnitType t) {
    auto it = m.find(t);
    return it == m.end() ? 0 : it->second;
  };
  for (UnitType t : TYPES)
    out << ' ' << of(r.UnitsDrawn, t) << ' ' << of(r.UnitLevelsAtStart, t) << ' ' << of(r.UnitLevels, t);
  return out.str();
}

std::optional<LevelResult> DecodeLevel(std::string_view line) {
  std::istringstream in{std::string(line)};
  LevelResult r;
  int win = 0;
  std::string seconds;
  if (!(in >> r.Level >> win >> seconds >> r.ComputerUnits >> r.GoldAtStart >> r.GoldAfterClaim)) return std::nullopt;
  r.Win = win != 0;
  char* end = nullptr;
  r.GameSeconds = std::strtod(seconds.c_str(), &end);
  // Rejects a field with no number in it or with characters left over after the number.
  if (end == seconds.c_str() || *end) return std::nullopt;
  // Reading creates an entry for each type, so one that was missing before encoding comes back as
  // 0.
  for (UnitType t : TYPES)
    if (!(in >> r.UnitsDrawn[t] >> r.UnitLevelsAtStart[t] >> r.UnitLevels[t])) return std::nullopt;
  return r;
}

}  // namespace quorvel
