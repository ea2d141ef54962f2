#include "BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <numeric>

#include "SvgChart.h"

namespace quorvel {

namespace {

constexpr double NONE = std::numeric_limits<double>::quiet_NaN();
const char* const COLOURS[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#7f7f7f", "#9467bd"};
constexpr UnitType UPGRADED[] = {UnitType::FIGHTER, UnitType::GUNNER, UnitType::WALL};
constexpr const char* WIN_RATE_CHART = "balance-win-rate.svg";
constexpr const char* LENGTH_CHART = "balance-length.svg";

std::string Format(const char* format, double v) {
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

std::string Percent(double rate) { return std::isfinite(rate) ? Format("%.0f %%", rate * 100) : "-"; }
std::string Seconds(double s) { return std::isfinite(s) ? Format("%.1f", s) : "-"; }
std::string Whole(double v) { return std::isfinite(v) ? Format("%.0f", v) : "-"; }

std::string Thousands(long long v) {
  std::string digits = std::to_string(v);
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), ",");
  return digits;
}

double Rate(int part, int whole) { return whole > 0 ? static_cast<double>(part) / whole : NONE; }

std::vector<double> Doubles(const std::vector<int>& values) { return {values.begin(), values.end()}; }

const char* TypeName(UnitType t) {
  switch (t) {
    case UnitType::FIGHTER:
      return "Fighter";
    case UnitType::GUNNER:
      return "Gunner";
    case UnitType::WALL:
      return "Wall";
    default:
      return "?";
  }
}

// One target: a test over the figures, what was measured, and whether it holds.
struct Target {
  std::string text;
  std::string measured;
  bool met = false;
};

const ExperimentFigures* Find(const BalanceReportInput& in, BotProfile bot, bool upgrades) {
  for (const ExperimentFigures& e : in.experiments)
    if (e.experiment.bot == bot && e.experiment.upgrades == upgrades) return &e;
  return nullptr;
}

// The lowest (or highest) of a figure over levels first..last, with the level it is at.
// The figures of one level; none when the level was not played.
const LevelFigures* At(const ExperimentFigures* e, int level) {
  if (!e) return nullptr;
  auto it = e->levels.find(level);
  return it == e->levels.end() ? nullptr : &it->second;
}

Target OverLevels(const std::string& text, const ExperimentFigures* e, int first, int last,
                  const std::function<double(const LevelFigures&)>& figure, bool lowest, double bound,
                  const std::function<std::string(double)>& show) {
  Target t{text, "not measured", false};
  double worst = NONE;
  int at = 0;
  for (int level = first; level <= last; ++level) {
    const LevelFigures* f = At(e, level);
    if (!f) return t;
    const double v = figure(*f);
    if (!std::isfinite(v)) return t;
    if (!std::isfinite(worst) || (lowest ? v < worst : v > worst)) {
      worst = v;
      at = level;
    }
  }
  t.measured = std::string(lowest ? "lowest " : "highest ") + show(worst) + " (level " + std::to_string(at) + ")";
  t.met = lowest ? worst >= bound : worst <= bound;
  return t;
}

Target LengthRange(const std::string& text, const ExperimentFigures* e, int first, int last, double low, double high) {
  Target t{text, "not measured", false};
  double lo = NONE, hi = NONE;
  for (int level = first; level <= last; ++level) {
    const LevelFigures* f = At(e, level);
    if (!f) return t;
    const double m = Median(f->lengths);
    if (!std::isfinite(m)) return t;
    lo = std::isfinite(lo) ? std::min(lo, m) : m;
    hi = std::isfinite(hi) ? std::max(hi, m) : m;
  }
  t.measured = "medians from " + Seconds(lo) + " to " + Seconds(hi) + " s";
  t.met = lo >= low && hi <= high;
  return t;
}

std::vector<Target> Targets(const BalanceReportInput& in) {
  const ExperimentFigures* casual = Find(in, BotProfile::Casual, true);
  const ExperimentFigures* casualBare = Find(in, BotProfile::Casual, false);
  const ExperimentFigures* idle = Find(in, BotProfile::Idle, false);
  auto firstWinRate = [](const LevelFigures& f) { return Rate(f.firstWins, f.firstAttempts); };
  auto winRate = [](const LevelFigures& f) { return Rate(f.wins, f.attempts); };
  std::vector<Target> targets;
  targets.push_back(OverLevels("levels 1-3: casual wins at least 95 % of its first attempts", casual, 1, 3,
                               firstWinRate, true, 0.95, Percent));
  targets.push_back(
      OverLevels("levels 4-10: casual, buying the upgrades its gold affords, wins at least 60 % of attempts", casual, 4,
                 10, winRate, true, 0.6, Percent));
  targets.push_back(OverLevels("levels 6-10 without upgrades: casual wins at most 40 % of attempts", casualBare, 6, 10,
                               winRate, false, 0.4, Percent));
  targets.push_back(
      OverLevels("idle loses every level", idle, in.firstLevel, in.lastLevel, winRate, false, 0.0, Percent));
  targets.push_back(OverLevels(
      "idle loses not before 20 game seconds", idle, in.firstLevel, in.lastLevel,
      [](const LevelFigures& f) {
        return f.lengths.empty() ? NONE : *std::min_element(f.lengths.begin(), f.lengths.end());
      },
      true, 20.0, [](double s) { return Seconds(s) + " s"; }));
  targets.push_back(LengthRange("levels 1-3: casual's median level length between 25 and 90 s", casual, 1, 3, 25, 90));
  targets.push_back(
      LengthRange("levels 4-10: casual's median level length between 40 and 120 s", casual, 4, 10, 40, 120));

  long long all = 0;
  int firstMax = 0;
  for (UnitType t : UPGRADED) {
    auto it = in.content.upgradePrices.find(t);
    if (it == in.content.upgradePrices.end() || it->second.empty()) continue;
    all += std::accumulate(it->second.begin(), it->second.end(), 0LL);
    firstMax = std::max(firstMax, it->second.front());
  }
  const long long fifteenWins = in.content.winGold.empty() ? 0 : 15LL * in.content.winGold.back();
  targets.push_back({"all three unit types to level 15 cost at least fifteen wins at the last row's reward (" +
                         Thousands(fifteenWins) + " gold)",
                     Thousands(all) + " gold", all >= fifteenWins && fifteenWins > 0});
  const int failOne = in.content.failGold.empty() ? 0 : in.content.failGold.front();
  targets.push_back(
      {"the first upgrade of each type costs no more than level 1's fail reward (" + std::to_string(failOne) + " gold)",
       "at most " + std::to_string(firstMax) + " gold", firstMax > 0 && firstMax <= failOne});
  return targets;
}

std::string ExperimentTable(const ExperimentFigures& e, int first, int last) {
  std::string s = "### " + e.experiment.name + "\n\n";
  if (e.experiment.upgrades) {
    s += std::to_string(e.runs) + " games from a fresh save, " + std::to_string(e.runsCompleted) +
         " of them won through level " + std::to_string(last) + ".\n\n";
    s += "| Level | Attempts | Win rate | First attempts won | Median length (s) | 90th percentile (s) | "
         "Gold before (median) | Unit levels before (F/G/W, median) |\n|---|---|---|---|---|---|---|---|\n";
  } else {
    s += "Each level played once per seed from a fresh save, every unit at level 1.\n\n";
    s += "| Level | Attempts | Win rate | Median length (s) | 90th percentile (s) |\n|---|---|---|---|---|\n";
  }
  for (int level = first; level <= last; ++level) {
    const LevelFigures* found = At(&e, level);
    const LevelFigures f = found ? *found : LevelFigures{};
    s += "| " + std::to_string(level) + " | " + std::to_string(f.attempts) + " | " + Percent(Rate(f.wins, f.attempts)) +
         " | ";
    if (e.experiment.upgrades) {
      std::string levels;
      for (UnitType t : UPGRADED) {
        auto it = f.unitLevelsBefore.find(t);
        levels +=
            (levels.empty() ? "" : "/") + Whole(it == f.unitLevelsBefore.end() ? NONE : Median(Doubles(it->second)));
      }
      s += Percent(Rate(f.firstWins, f.firstAttempts)) + " | " + Seconds(Median(f.lengths)) + " | " +
           Seconds(Percentile90(f.lengths)) + " | " + Whole(Median(Doubles(f.goldBefore))) + " | " + levels + " |\n";
    } else {
      s += Seconds(Median(f.lengths)) + " | " + Seconds(Percentile90(f.lengths)) + " |\n";
    }
  }
  return s + "\n";
}

SvgChart LevelChart(const BalanceReportInput& in, const std::string& title, const std::string& yLabel) {
  SvgChart chart;
  chart.title = title;
  chart.xLabel = "level";
  chart.yLabel = yLabel;
  for (int level = in.firstLevel; level <= in.lastLevel; ++level) chart.categories.push_back(std::to_string(level));
  return chart;
}

// One line of a chart: a figure per level reported, none where the level was not played.
SvgChart::Series Line(const BalanceReportInput& in, size_t index,
                      const std::function<double(const LevelFigures&)>& figure) {
  const ExperimentFigures& e = in.experiments[index];
  SvgChart::Series line{e.experiment.name, COLOURS[index % std::size(COLOURS)], {}, !e.experiment.upgrades};
  for (int level = in.firstLevel; level <= in.lastLevel; ++level) {
    const LevelFigures* f = At(&e, level);
    line.values.push_back(f ? figure(*f) : NONE);
  }
  return line;
}

std::string WinRateChart(const BalanceReportInput& in) {
  SvgChart chart = LevelChart(in, "Win rate per level (attempts won)", "win rate");
  chart.percent = true;
  chart.yStep = 0.2;
  for (size_t i = 0; i < in.experiments.size(); ++i)
    chart.series.push_back(Line(in, i, [](const LevelFigures& f) { return Rate(f.wins, f.attempts); }));
  return chart.Render();
}

std::string LengthChart(const BalanceReportInput& in) {
  SvgChart chart =
      LevelChart(in, "Median level length (green: the target for casual, buying upgrades)", "game seconds");
  double top = 0;
  for (size_t i = 0; i < in.experiments.size(); ++i) {
    chart.series.push_back(Line(in, i, [](const LevelFigures& f) { return Median(f.lengths); }));
    for (double v : chart.series.back().values)
      if (std::isfinite(v)) top = std::max(top, v);
  }
  chart.yStep = 30;
  chart.yMax = std::max(150.0, std::ceil(top / chart.yStep) * chart.yStep);
  // The target ranges: levels 1 to 3, and 4 on, as far as the chart reaches.
  auto band = [&](double from, double to, int first, int last) {
    first = std::max(first, in.firstLevel);
    last = std::min(last, in.lastLevel);
    if (first <= last) chart.bands.push_back({from, to, first - in.firstLevel, last - in.firstLevel});
  };
  band(25, 90, 1, 3);
  band(40, 120, 4, in.lastLevel);
  return chart.Render();
}

std::string PricesTable(const BalanceContent& content) {
  std::string s = "| Type | First upgrade | All upgrades to level 15 |\n|---|---|---|\n";
  long long all = 0;
  for (UnitType t : UPGRADED) {
    auto it = content.upgradePrices.find(t);
    if (it == content.upgradePrices.end() || it->second.empty()) continue;
    const long long sum = std::accumulate(it->second.begin(), it->second.end(), 0LL);
    all += sum;
    s += std::string("| ") + TypeName(t) + " | " + std::to_string(it->second.front()) + " | " + Thousands(sum) + " |\n";
  }
  return s + "| All three | | " + Thousands(all) + " |\n\n";
}

}  // namespace

double Median(std::vector<double> v) {
  if (v.empty()) return NONE;
  std::sort(v.begin(), v.end());
  const size_t h = v.size() / 2;
  return v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
}

double Percentile90(std::vector<double> v) {
  if (v.empty()) return NONE;
  std::sort(v.begin(), v.end());
  const size_t rank = static_cast<size_t>(std::ceil(0.9 * static_cast<double>(v.size())));
  return v[std::max<size_t>(rank, 1) - 1];
}

BalanceReportFiles WriteBalanceReport(const BalanceReportInput& in) {
  BalanceReportFiles files;
  const std::vector<Target> targets = Targets(in);
  files.targetsMet = std::all_of(targets.begin(), targets.end(), [](const Target& t) { return t.met; });
  std::string& s = files.page;
  s += "# Balance report\n\n";
  s += "Written by `quorvel balance` (`make balance`) from " + std::to_string(in.seeds) +
       " seeds per level and profile, the first seed " + std::to_string(in.seed) +
       ". Do not edit it: change the game's data through its generators (`tools/balance/make_unit_levels.py` for "
       "the unit levels and prices, `tools/content/` for the field, the bomb, the spawn patterns and the energy) and "
       "run `make balance` again. The unit statistics are in [unit-levels.md](unit-levels.md).\n\n";
  s += "How it is measured: every level is a real game, headless, at fixed 1/60 s frames, played through the same "
       "touches a finger makes by one of three models of a player (game/autoplay):\n"
       "- **expert**: the first bot; it draws whenever it can pay for a unit and buys every upgrade it can afford;\n"
       "- **casual**: a new phone player; it notices a need 0.5 to 1.5 s late, draws at most one stroke every "
       "1.5 s, its strokes last 0.3 to 0.8 s, every touch lands up to 2 world units off, it picks the sensible card "
       "three times in four, and it buys upgrades only when a card shows one is affordable;\n"
       "- **idle**: starts every level and claims every result, never draws.\n\n"
       "\"Buying upgrades\" plays the whole game from a fresh save per seed, levels 1 to " +
       std::to_string(in.lastLevel) +
       ", buying what the profile wants between levels (the upgrade panel appears after the first loss), and gives "
       "up after 25 attempts at one level. \"No upgrades\" plays each level once per seed from a fresh save at that "
       "level, every unit at level 1. Length is game seconds from a level's start to its end.\n\n";
  s += "## Targets\n\n| Target | Measured | Met |\n|---|---|---|\n";
  for (const Target& t : targets) s += "| " + t.text + " | " + t.measured + " | " + (t.met ? "yes" : "**no**") + " |\n";
  s += "\n## Charts\n\n";
  s += std::string("![Win rate per level for each profile](") + WIN_RATE_CHART + ")\n\n";
  s += std::string("![Median level length per level for each profile](") + LENGTH_CHART + ")\n\n";
  s += "## Per profile\n\n";
  for (const ExperimentFigures& e : in.experiments) s += ExperimentTable(e, in.firstLevel, in.lastLevel);
  s += "## Upgrade prices\n\n" + PricesTable(in.content);
  files.charts[WIN_RATE_CHART] = WinRateChart(in);
  files.charts[LENGTH_CHART] = LengthChart(in);
  return files;
}

}  // namespace quorvel
