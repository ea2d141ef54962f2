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
  std::string name;
  BotProfile bot = BotProfile::Expert;
  bool upgrades = true;  // true: a whole game per seed; false: each level alone per seed
};

// What the attempts at one level came to, over every seed.
struct LevelFigures {
  int attempts = 0;
  int wins = 0;
  int firstAttempts = 0;  // runs that reached the level
  int firstWins = 0;
  std::vector<double> lengths;  // game seconds of every attempt
  std::vector<int> goldBefore;  // gold held at each run's first attempt
  std::map<UnitType, std::vector<int>> unitLevelsBefore;
};

struct ExperimentFigures {
  BalanceExperiment experiment;
  std::map<int, LevelFigures> levels;  // by level
  int runs = 0;
  int runsCompleted = 0;
};

// The content the targets read: upgrade prices per type (index 0 = from level 1 to 2) and the
// level table's rewards.
struct BalanceContent {
  std::map<UnitType, std::vector<int>> upgradePrices;
  std::vector<int> winGold;
  std::vector<int> failGold;
};

struct BalanceReportInput {
  std::vector<ExperimentFigures> experiments;
  BalanceContent content;
  int seeds = 0;
  unsigned long long seed = 0;
  int firstLevel = 1;  // the levels reported
  int lastLevel = 10;
};

// The page (Markdown, naming its charts by file name) and the charts, by file name.
struct BalanceReportFiles {
  std::string page;
  std::map<std::string, std::string> charts;
  bool targetsMet = false;
};

BalanceReportFiles WriteBalanceReport(const BalanceReportInput& input);

double Median(std::vector<double> values);
double Percentile90(std::vector<double> values);

}  // namespace quorvel
