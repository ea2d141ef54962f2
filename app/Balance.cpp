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
constexpr int MAX_UNIT_LEVEL = 15;
constexpr int BOOT_FRAMES = 600;

const BalanceExperiment EXPERIMENTS[] = {
    {"casual, buying upgrades", BotProfile::Casual, true},
    {"casual, no upgrades", BotProfile::Casual, false},
    {"expert, buying upgrades", BotProfile::Expert, true},
    {"expert, no upgrades", BotProfile::Expert, false},
    {"idle", BotProfile::Idle, false},
};

struct Job {
  int experiment = -1;  // -1: the content the targets read
  RunPlan plan;
};

std::vector<Job> Jobs(const CommandLine& cli) {
  std::vector<Job> jobs{{-1, {}}};
  for (int e = 0; e < static_cast<int>(std::size(EXPERIMENTS)); ++e) {
    const BalanceExperiment& x = EXPERIMENTS[e];
    for (int s = 0; s < cli.seeds; ++s) {
      RunPlan plan;
      plan.bot = x.bot;
      plan.upgrades = x.upgrades;
      plan.seed = cli.seed + static_cast<unsigned long long>(s);
      plan.lang = cli.lang;
      if (x.upgrades) {
        plan.firstLevel = 1;
        plan.lastLevel = cli.lastLevel;
        jobs.push_back({e, plan});
        continue;
      }
      plan.maxAttempts = 1;
      for (int level = cli.firstLevel; level <= cli.lastLevel; ++level) {
        plan.firstLevel = plan.lastLevel = level;
        jobs.push_back({e, plan});
      }
    }
  }
  return jobs;
}

// The child's side of the content job: boots the game and says every upgrade price, "P <type>
// <from level> <price>", as the game itself loaded them.
int SayContent(const RunPool::Say& say) {
  const TemporaryFolder pattern("quorvel-balance");
  int status = 0;
  {
    engine::EngineOptions options;
    options.deterministic = true;
    engine::Engine engine(options);
    BootOptions boot;
    boot.dataFolder = pattern.Path();
    BootGame(boot);
    for (int i = 0; i < BOOT_FRAMES && !UnitsProgressionManager::instance; ++i) engine.Step(1.0 / 60.0);
    if (UnitsProgressionManager* progression = UnitsProgressionManager::instance.Get()) {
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

void HearContent(BalanceContent& content, const std::string& line) {
  int type = 0, level = 0, price = 0;
  if (std::sscanf(line.c_str(), "P %d %d %d", &type, &level, &price) != 3) return;
  std::vector<int>& prices = content.upgradePrices[static_cast<UnitType>(type)];
  if (static_cast<int>(prices.size()) < level) prices.resize(static_cast<size_t>(level), 0);
  prices[static_cast<size_t>(level - 1)] = price;
}

void Count(ExperimentFigures& figures, const RunReport& run, int first, int last) {
  ++figures.runs;
  if (run.completed) ++figures.runsCompleted;
  std::set<int> reached;
  for (const LevelResult& r : run.levels) {
    if (r.level < first || r.level > last) continue;
    LevelFigures& f = figures.levels[r.level];
    ++f.attempts;
    f.wins += r.win ? 1 : 0;
    f.lengths.push_back(r.gameSeconds);
    if (!reached.insert(r.level).second) continue;
    ++f.firstAttempts;
    f.firstWins += r.win ? 1 : 0;
    f.goldBefore.push_back(r.goldAtStart);
    for (UnitType t : UPGRADED) {
      auto it = r.unitLevelsAtStart.find(t);
      f.unitLevelsBefore[t].push_back(it == r.unitLevelsAtStart.end() ? 0 : it->second);
    }
  }
}

bool WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int RunBalance(const CommandLine& cli) {
  const std::vector<Job> jobs = Jobs(cli);
  const int count = static_cast<int>(jobs.size());
  std::vector<RunReport> reports(jobs.size());
  BalanceContent content;
  bool contentOk = false;
  int ended = 0;
  const bool live = isatty(STDERR_FILENO) != 0;

  RunPool pool;
  pool.work = [&](int job, const RunPool::Say& say) {
    const Job& j = jobs[static_cast<size_t>(job)];
    return j.experiment < 0 ? SayContent(say) : PlayAndReport(j.plan, say);
  };
  pool.heard = [&](int job, const std::string& line) {
    if (jobs[static_cast<size_t>(job)].experiment < 0)
      HearContent(content, line);
    else
      reports[static_cast<size_t>(job)].Hear(line);
  };
  pool.ended = [&](int job, bool ok) {
    if (jobs[static_cast<size_t>(job)].experiment < 0) contentOk = ok;
    ++ended;
    if (live) ShowProgress(ended, count, "runs");
  };
  try {
    pool.Run(count, cli.jobs.value_or(CoreCount()));
  } catch (const std::exception& e) {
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
  input.seeds = cli.seeds;
  input.seed = cli.seed;
  input.firstLevel = cli.firstLevel;
  input.lastLevel = cli.lastLevel;
  input.content = content;
  for (const LevelManager::Level& row : LevelManager::Levels()) {
    input.content.winGold.push_back(row.winGold());
    input.content.failGold.push_back(row.failGold());
  }
  for (const BalanceExperiment& x : EXPERIMENTS) input.experiments.push_back({x, {}, 0, 0});
  for (size_t i = 0; i < jobs.size(); ++i) {
    if (jobs[i].experiment < 0) continue;
    const RunReport& run = reports[i];
    if (!run.refused.empty()) {
      engine::Report("refused content: " + run.refused);
      return 2;
    }
    if (!run.ended) {
      engine::Report("balance: a run ended without its report");
      return 2;
    }
    Count(input.experiments[static_cast<size_t>(jobs[i].experiment)], run, cli.firstLevel, cli.lastLevel);
  }

  if (cli.json)
    for (const ExperimentFigures& e : input.experiments)
      for (const auto& [level, f] : e.levels)
        std::printf(
            "{\"bot\":\"%s\",\"upgrades\":%s,\"level\":%d,\"attempts\":%d,\"wins\":%d,"
            "\"first_attempts\":%d,\"first_wins\":%d,\"median_seconds\":%.2f}\n",
            std::string(BotProfileName(e.experiment.bot)).c_str(), e.experiment.upgrades ? "true" : "false", level,
            f.attempts, f.wins, f.firstAttempts, f.firstWins, Median(f.lengths));
  const BalanceReportFiles files = WriteBalanceReport(input);
  std::error_code ec;
  fs::create_directories(cli.out, ec);
  const fs::path page = fs::path(cli.out) / "balance.md";
  bool written = WriteFile(page, files.page);
  for (const auto& [name, svg] : files.charts) written = WriteFile(fs::path(cli.out) / name, svg) && written;
  if (!written) {
    engine::ReportLine() << "balance: cannot write the report into " << cli.out;
    return 2;
  }
  std::fprintf(cli.json ? stderr : stdout, "quorvel balance: %d runs, report in %s (%s)\n", count - 1, page.c_str(),
               files.targetsMet ? "every target met" : "some targets not met");
  return 0;
}

}  // namespace quorvel
