/*
 * Plays many bot runs through a pool of jobs and turns what they say into the balance report. Job
 * 0 reads the upgrade prices from a booted game and the others play runs; both kinds answer in
 * text lines, which are sorted by job number into the content or into that job's RunReport. Once
 * the pool has finished, the reports are folded into figures per experiment, the targets' content
 * is completed from the level table, and the page and charts are written. A job's number indexes
 * both `jobs` and `reports`, so the two must keep the same size and order.
 */
#include "Balance.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "BalanceReport.h"
#include "RunPool.h"
#include "RunReport.h"
#include "TemporaryFolder.h"
#include "engine/base/Report.h"
#include "engine/runtime/Engine.h"
#include "game/core/GameBoot.h"
#include "game/levels/LevelManager.h"
#include "game/progression/UnitsProgressionManager.h"
#include "game/units/UnitLevel.h"

namespace quorvel {

namespace {

namespace fs = std::filesystem;

constexpr UnitType UPGRADED[] = {UnitType::FIGHTER, UnitType::GUNNER, UnitType::WALL};
// Prices are asked for levels 1 to 14, since the price at a level pays for the step to the next
// one.
constexpr int MAX_UNIT_LEVEL = 15;
// At 1/60 s a frame this waits at most 10 game seconds for the progression manager.
constexpr int BOOT_FRAMES = 600;

// Job::Experiment is an index into this table, and RunBalance builds its figures in the same
// order, so a row's place ties a run to its figures.
const BalanceExperiment EXPERIMENTS[] = {
    {"casual, buying upgrades", BotProfile::Casual, true},
    {"casual, no upgrades", BotProfile::Casual, false},
    {"expert, buying upgrades", BotProfile::Expert, true},
    {"expert, no upgrades", BotProfile::Expert, false},
    {"idle", BotProfile::Idle, false},
};

struct Job {
  int Experiment = -1;  // -1: the content the targets read
  RunPlan Plan;
};

// An experiment with upgrades gets one job per seed, one without gets a job per seed and level.
// With 50 seeds and levels 1 to 10 that is 2 x 50 + 3 x 50 x 10 = 1600 runs, plus the content job
// in front.
std::vector<Job> Jobs(const CommandLine& cli) {
  std::vector<Job> jobs{{-1, {}}};
  for (int e = 0; e < static_cast<int>(std::size(EXPERIMENTS)); ++e) {
    const BalanceExperiment& x = EXPERIMENTS[e];
    for (int s = 0; s < cli.Seeds; ++s) {
      RunPlan plan;
      plan.Bot = x.Bot;
      plan.Upgrades = x.Upgrades;
      // Every experiment uses the same seeds, S to S + Seeds - 1.
      plan.Seed = cli.Seed + static_cast<unsigned long long>(s);
      plan.Lang = cli.Lang;
      if (x.Upgrades) {
        // A game with upgrades has to earn its gold from level 1, even when the report starts
        // later; Count leaves out the levels below the first one reported.
        plan.FirstLevel = 1;
        plan.LastLevel = cli.LastLevel;
        jobs.push_back({e, plan});
        continue;
      }
      plan.MaxAttempts = 1;
      for (int level = cli.FirstLevel; level <= cli.LastLevel; ++level) {
        plan.FirstLevel = plan.LastLevel = level;
        jobs.push_back({e, plan});
      }
    }
  }
  return jobs;
}

// The child's side of the content job: boots the game and says every upgrade price, "P <type>
// <from level> <price>", as the game itself loaded them.
int SayContent(const RunPool::Say& say) {
  // Declared outside the inner block so that the engine, which keeps its data there, is destroyed
  // before the folder object.
  const TemporaryFolder pattern("quorvel-balance");
  int status = 0;
  {
    engine::EngineOptions options;
    options.Deterministic = true;
    engine::Engine engine(options);
    BootOptions boot;
    boot.DataFolder = pattern.Path();
    BootGame(boot);
    for (int i = 0; i < BOOT_FRAMES && !UnitsProgressionManager::Instance; ++i) engine.Step(1.0 / 60.0);
    if (UnitsProgressionManager* progression = UnitsProgressionManager::Instance.Get()) {
      for (UnitType t : UPGRADED)
        for (int level = 1; level < MAX_UNIT_LEVEL; ++level)
          if (const UnitLevel* stats = progression->GetUnitStats(t, level))
            say("P " + std::to_string(static_cast<int>(t)) + " " + std::to_string(level) + " " +
                std::to_string(stats->UpgradePrice));
    } else {
      status = 3;
    }
  }
  return status;
}

// The price from level 1 lands at index 0. Lines may come in any order: a price for level 3 heard
// first grows the list to three entries, the gaps holding 0. Lines of another shape are ignored.
void HearContent(BalanceContent& content, const std::string& line) {
  int type = 0, level = 0, price = 0;
  if (std::sscanf(line.c_str(), "P %d %d %d", &type, &level, &price) != 3) return;
  std::vector<int>& prices = content.UpgradePrices[static_cast<UnitType>(type)];
  if (static_cast<int>(prices.size()) < level) prices.resize(static_cast<size_t>(level), 0);
  prices[static_cast<size_t>(level - 1)] = price;
}

// Adds one run to its experiment. A run that loses level 4 twice and then wins it adds 3 attempts
// and 1 win, but 1 first attempt and no first win.
void Count(ExperimentFigures& figures, const RunReport& run, int first, int last) {
  ++figures.Runs;
  if (run.Completed) ++figures.RunsCompleted;
  std::set<int> reached;
  for (const LevelResult& r : run.Levels) {
    if (r.Level < first || r.Level > last) continue;
    LevelFigures& f = figures.Levels[r.Level];
    ++f.Attempts;
    f.Wins += r.Win ? 1 : 0;
    f.Lengths.push_back(r.GameSeconds);
    // Only the first result of a level in this run goes on; gold and unit levels are sampled once
    // per run, so retries do not weigh on their medians.
    if (!reached.insert(r.Level).second) continue;
    ++f.FirstAttempts;
    f.FirstWins += r.Win ? 1 : 0;
    f.GoldBefore.push_back(r.GoldAtStart);
    for (UnitType t : UPGRADED) {
      auto it = r.UnitLevelsAtStart.find(t);
      // A type missing from the result is recorded as 0, which keeps one entry per run for each
      // type.
      f.UnitLevelsBefore[t].push_back(it == r.UnitLevelsAtStart.end() ? 0 : it->second);
    }
  }
}

bool WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

// Returns 0 once the report is written, even when targets are missed, and 2 when the pool, the
// content, a run or the writing fails.
int RunBalance(const CommandLine& cli) {
  const std::vector<Job> jobs = Jobs(cli);
  const int count = static_cast<int>(jobs.size());
  std::vector<RunReport> reports(jobs.size());
  BalanceContent content;
  bool contentOk = false;
  int ended = 0;
  // Progress is drawn, and its line erased, only on a terminal, so a redirected stderr gets no
  // control codes.
  const bool live = isatty(STDERR_FILENO) != 0;

  RunPool pool;
  pool.Work = [&](int job, const RunPool::Say& say) {
    const Job& j = jobs[static_cast<size_t>(job)];
    return j.Experiment < 0 ? SayContent(say) : PlayAndReport(j.Plan, say);
  };
  pool.Heard = [&](int job, const std::string& line) {
    if (jobs[static_cast<size_t>(job)].Experiment < 0)
      HearContent(content, line);
    else
      reports[static_cast<size_t>(job)].Hear(line);
  };
  pool.Ended = [&](int job, bool ok) {
    if (jobs[static_cast<size_t>(job)].Experiment < 0) contentOk = ok;
    ++ended;
    if (live) ShowProgress(ended, count, "runs");
  };
  try {
    pool.Run(count, cli.Jobs.value_or(CoreCount()));
  } catch (const std::exception& e) {
    // Goes back to the start of the line and erases the progress before the message is printed.
    if (live) std::fputs("\r\033[K", stderr);
    engine::ReportLine() << "balance: " << e.what();
    return 2;
  }
  if (live) std::fputs("\r\033[K", stderr);
  if (!contentOk) {
    engine::Report("balance: the game did not boot to read its upgrade prices");
    return 2;
  }

  BalanceReportInput input;
  input.Seeds = cli.Seeds;
  input.Seed = cli.Seed;
  input.FirstLevel = cli.FirstLevel;
  input.LastLevel = cli.LastLevel;
  input.Content = content;
  for (const LevelManager::Level& row : LevelManager::Levels()) {
    input.Content.WinGold.push_back(row.winGold());
    input.Content.FailGold.push_back(row.failGold());
  }
  // Starts empty figures for each experiment, so one without any counted level still appears in
  // the report.
  for (const BalanceExperiment& x : EXPERIMENTS) input.Experiments.push_back({x, {}, 0, 0});
  for (size_t i = 0; i < jobs.size(); ++i) {
    if (jobs[i].Experiment < 0) continue;
    const RunReport& run = reports[i];
    // One refused or unfinished run stops the whole report, so the rates never rest on fewer runs
    // than the page states.
    if (!run.Refused.empty()) {
      engine::Report("refused content: " + run.Refused);
      return 2;
    }
    if (!run.Ended) {
      engine::Report("balance: a run ended without its report");
      return 2;
    }
    Count(input.Experiments[static_cast<size_t>(jobs[i].Experiment)], run, cli.FirstLevel, cli.LastLevel);
  }

  // Only levels that were played have an entry, and Count gave each at least one length, so the
  // median has a value to work on.
  if (cli.Json)
    for (const ExperimentFigures& e : input.Experiments)
      for (const auto& [level, f] : e.Levels)
        std::printf(
            "{\"bot\":\"%s\",\"upgrades\":%s,\"level\":%d,\"attempts\":%d,\"wins\":%d,"
            "\"first_attempts\":%d,\"first_wins\":%d,\"median_seconds\":%.2f}\n",
            std::string(BotProfileName(e.Experiment.Bot)).c_str(), e.Experiment.Upgrades ? "true" : "false", level,
            f.Attempts, f.Wins, f.FirstAttempts, f.FirstWins, Median(f.Lengths));
  const BalanceReportFiles files = WriteBalanceReport(input);
  // The error code is not read: a folder that could not be made shows up when the files fail to
  // open.
  std::error_code ec;
  fs::create_directories(cli.Out, ec);
  const fs::path page = fs::path(cli.Out) / "balance.md";
  bool written = WriteFile(page, files.Page);
  // WriteFile stands before `written` so that the remaining charts are still tried after one has
  // failed.
  for (const auto& [name, svg] : files.Charts) written = WriteFile(fs::path(cli.Out) / name, svg) && written;
  if (!written) {
    engine::ReportLine() << "balance: cannot write the report into " << cli.Out;
    return 2;
  }
  // With --json the summary moves to stderr, leaving only JSON lines on stdout. The content job is
  // not a run, hence count - 1.
  std::fprintf(cli.Json ? stderr : stdout, "quorvel balance: %d runs, report in %s (%s)\n", count - 1, page.c_str(),
               files.TargetsMet ? "every target met" : "some targets not met");
  return 0;
}

}  // namespace quorvel
