#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/autoplay/AutoplayBot.h"
#include "game/core/GameTypes.h"

namespace quorvel {

// How one profile played: either a whole game from a fresh save (buying upgrades when it wants), or
// each level once from a fresh save at that level, every unit at level 1.
struct BalanceExperiment {
  std::string Name;
  BotProfile Bot = BotProfile::Expert;
  bool Upgrades = true;  // true: a whole game per seed; false: each level alone per seed
};

// What the attempts at one level came to, over every seed.
struct LevelFigures {
  int Attempts = 0;
  int Wins = 0;
  int FirstAttempts = 0;  // runs that reached the level
  int FirstWins = 0;
  std::vector<double> Lengths;  // game seconds of every attempt
  std::vector<int> GoldBefore;  // gold held at each run's first attempt
  std::map<UnitType, std::vector<int>> UnitLevelsBefore;
};

struct ExperimentFigures {
  BalanceExperiment Experiment;
  std::map<int, LevelFigures> Levels;  // by level
  int Runs = 0;
  int RunsCompleted = 0;
};

// The content the targets read: upgrade prices per type (index 0 = from level 1 to 2) and the
// level table's rewards.
struct BalanceContent {
  std::map<UnitType, std::vector<int>> UpgradePrices;
  std::vector<int> WinGold;
  std::vector<int> FailGold;
};

struct BalanceReportInput {
  std::vector<ExperimentFigures> Experiments;
  BalanceContent Content;
  int Seeds = 0;
  unsigned long long Seed = 0;
  int FirstLevel = 1;  // the levels reported
  int LastLevel = 10;
};

// The page (Markdown, naming its charts by file name) and the charts, by file name.
struct BalanceReportFiles {
  std::string Page;
  std::map<std::string, std::string> Charts;
  bool TargetsMet = false;
};

BalanceReportFiles WriteBalanceReport(const BalanceReportInput& input);

double Median(std::vector<double> values);
double Percentile90(std::vector<double> values);

}  // namespace quorvel
