/*
 * Plays a number of seeded runs through a RunPool and prints their results on standard output in
 * run order. The pool's callbacks share two tables indexed by run: Heard fills a run's report, and
 * Ended marks the run as done and prints whatever has become printable. Once the pool has
 * finished, the reports decide the exit status: 2 when a run was refused or sent no final report,
 * 1 when some run stopped early, otherwise 0.
 */
#include "Sim.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "RunPool.h"
#include "RunReport.h"
#include "engine/assets/Fields.h"
#include "engine/base/Report.h"

namespace quorvel {

namespace {

std::string TypeCounts(const std::map<UnitType, int>& counts) {
  std::string out = "{";
  bool first = true;
  // A fixed list rather than the map's own entries, so that a type missing from the map is still
  // printed, with a count of 0.
  for (UnitType t : {UnitType::FIGHTER, UnitType::GUNNER, UnitType::WALL}) {
    auto it = counts.find(t);
    out += (first ? "\"" : ",\"") + std::string(engine::EnumName(t)) +
           "\":" + std::to_string(it == counts.end() ? 0 : it->second);
    first = false;
  }
  return out + "}";
}

void PrintJson(const LevelResult& r, unsigned long long seed) {
  std::printf(
      "{\"level\":%d,\"seed\":%llu,\"result\":\"%s\",\"game_seconds\":%.2f,\"units_drawn\":%s,"
      "\"computer_units\":%d,\"gold_at_start\":%d,\"gold\":%d,\"unit_levels\":%s}\n",
      r.Level, seed, r.Win ? "win" : "loss", r.GameSeconds, TypeCounts(r.UnitsDrawn).c_str(), r.ComputerUnits,
      r.GoldAtStart, r.GoldAfterClaim, TypeCounts(r.UnitLevels).c_str());
}

}  // namespace

int RunSim(const CommandLine& cli) {
  const bool live = isatty(STDERR_FILENO) != 0;
  std::vector<RunReport> reports(static_cast<size_t>(cli.Runs));
  std::vector<bool> done(reports.size(), false);
  size_t printed = 0;
  int levelsPlayed = 0;
  // With seed 7, the run at index 3 is played with seed 10 and shown as "run 4 (seed 10)".
  auto seedOf = [&](int run) { return cli.Seed + static_cast<unsigned long long>(run); };
  // Runs are printed in their order, each once it and every run before it have ended, so the output
  // is the same however many play at once.
  auto printReady = [&] {
    // If run 2 ends first, nothing is printed. The end of run 0 prints run 0, and the end of run 1
    // then prints runs 1 and 2 together.
    for (; printed < reports.size() && done[printed]; ++printed) {
      const RunReport& r = reports[printed];
      const int run = static_cast<int>(printed);
      if (cli.Json)
        for (const LevelResult& l : r.Levels) PrintJson(l, seedOf(run));
      if (!r.Problem.empty()) engine::ReportLine() << "sim: run " << run + 1 << ": " << r.Problem;
      if (!cli.Json) {
        int wins = 0;
        double seconds = 0;
        for (const LevelResult& l : r.Levels) {
          wins += l.Win ? 1 : 0;
          seconds += l.GameSeconds;
        }
        std::printf(
            "run %d (seed %llu): levels %d-%d %s, %d won, %d lost, %.0f game seconds in %.2f s (%.0f per "
            "second), peak memory %.1f MB\n",
            run + 1, seedOf(run), cli.FirstLevel, cli.LastLevel, r.Completed ? "done" : "not finished", wins,
            static_cast<int>(r.Levels.size()) - wins, seconds, r.WallSeconds,
            r.WallSeconds > 0 ? seconds / r.WallSeconds : 0.0, r.PeakMemoryMB);
      }
      std::fflush(stdout);
    }
  };
  RunPool pool;
  // This runs in the child, where the captured tables are only copies: what a run finds out
  // reaches the parent through `say` alone.
  pool.Work = [&](int run, const RunPool::Say& say) {
    RunPlan plan;
    plan.Bot = cli.Bot;
    plan.Upgrades = cli.Upgrades;
    plan.Seed = seedOf(run);
    plan.FirstLevel = cli.FirstLevel;
    plan.LastLevel = cli.LastLevel;
    plan.DataDir = cli.DataDir;
    plan.Lang = cli.Lang;
    return PlayAndReport(plan, say);
  };
  pool.Heard = [&](int run, const std::string& line) {
    // Hear answers true for attempts only, so the closing line of a run does not add to the levels
    // played.
    if (reports[static_cast<size_t>(run)].Hear(line)) ++levelsPlayed;
    if (live)
      ShowProgress(static_cast<int>(std::count(done.begin(), done.end(), true)), cli.Runs,
                   "runs, " + std::to_string(levelsPlayed) + " levels played");
  };
  pool.Ended = [&](int run, bool) {
    // Must be set before printReady, which stops at the first run not marked. The child's own
    // status is ignored here, because the report tells the same in more detail.
    done[static_cast<size_t>(run)] = true;
    // Clears the progress bar first, or the results would continue on its line when both streams
    // share a terminal.
    if (live) std::fputs("\r\033[K", stderr);
    printReady();
  };
  try {
    pool.Run(cli.Runs, cli.Jobs.value_or(1));
  } catch (const std::exception& e) {
    engine::ReportLine() << "sim: " << e.what();
    return 2;
  }
  int failed = 0;
  for (const RunReport& r : reports) {
    // Tested before Ended, since a run with refused content sends no E line and would otherwise
    // count as one that vanished.
    if (!r.Refused.empty()) {
      engine::Report("refused content: " + r.Refused);
      return 2;
    }
    if (!r.Ended) {
      engine::Report("sim: a run ended without its report");
      return 2;
    }
    if (!r.Completed) ++failed;
  }
  return failed ? 1 : 0;
}

}  // namespace quorvel
