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
      r.level, seed, r.win ? "win" : "loss", r.gameSeconds, TypeCounts(r.unitsDrawn).c_str(), r.computerUnits,
      r.goldAtStart, r.goldAfterClaim, TypeCounts(r.unitLevels).c_str());
}

}  // namespace

int RunSim(const CommandLine& cli) {
  const bool live = isatty(STDERR_FILENO) != 0;
  std::vector<RunReport> reports(static_cast<size_t>(cli.runs));
  std::vector<bool> done(reports.size(), false);
  size_t printed = 0;
  int levelsPlayed = 0;
  auto seedOf = [&](int run) { return cli.seed + static_cast<unsigned long long>(run); };
  // Runs are printed in their order, each once it and every run before it have ended, so the output
  // is the same however many play at once.
  auto printReady = [&] {
    for (; printed < reports.size() && done[printed]; ++printed) {
      const RunReport& r = reports[printed];
      const int run = static_cast<int>(printed);
      if (cli.json)
        for (const LevelResult& l : r.levels) PrintJson(l, seedOf(run));
      if (!r.problem.empty()) engine::ReportLine() << "sim: run " << run + 1 << ": " << r.problem;
      if (!cli.json) {
        int wins = 0;
        double seconds = 0;
        for (const LevelResult& l : r.levels) {
          wins += l.win ? 1 : 0;
          seconds += l.gameSeconds;
        }
        std::printf(
            "run %d (seed %llu): levels %d-%d %s, %d won, %d lost, %.0f game seconds in %.1f s, "
            "peak memory %.1f MB\n",
            run + 1, seedOf(run), cli.firstLevel, cli.lastLevel, r.completed ? "done" : "not finished", wins,
            static_cast<int>(r.levels.size()) - wins, seconds, r.wallSeconds, r.peakMemoryMB);
      }
      std::fflush(stdout);
    }
  };
  RunPool pool;
  pool.work = [&](int run, const RunPool::Say& say) {
    RunPlan plan;
    plan.bot = cli.bot;
    plan.upgrades = cli.upgrades;
    plan.seed = seedOf(run);
    plan.firstLevel = cli.firstLevel;
    plan.lastLevel = cli.lastLevel;
    plan.dataDir = cli.dataDir;
    plan.lang = cli.lang;
    return PlayAndReport(plan, say);
  };
  pool.heard = [&](int run, const std::string& line) {
    if (reports[static_cast<size_t>(run)].Hear(line)) ++levelsPlayed;
    if (live)
      ShowProgress(static_cast<int>(std::count(done.begin(), done.end(), true)), cli.runs,
                   "runs, " + std::to_string(levelsPlayed) + " levels played");
  };
  pool.ended = [&](int run, bool) {
    done[static_cast<size_t>(run)] = true;
    if (live) std::fputs("\r\033[K", stderr);
    printReady();
  };
  try {
    pool.Run(cli.runs, cli.jobs.value_or(1));
  } catch (const std::exception& e) {
    engine::ReportLine() << "sim: " << e.what();
    return 2;
  }
  int failed = 0;
  for (const RunReport& r : reports) {
    if (!r.refused.empty()) {
      engine::Report("refused content: " + r.refused);
      return 2;
    }
    if (!r.ended) {
      engine::Report("sim: a run ended without its report");
      return 2;
    }
    if (!r.completed) ++failed;
  }
  return failed ? 1 : 0;
}

}  // namespace quorvel
