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
  std::string Text;
  std::string Measured;
  bool Met = false;
};

const ExperimentFigures* Find(const BalanceReportInput& in, BotProfile bot, bool upgrades) {
  for (const ExperimentFigures& e : in.Experiments)
    if (e.Experiment.Bot == bot && e.Experiment.Upgrades == upgrades) return &e;
  return nullptr;
}

// The lowest (or highest) of a figure over levels first..last, with the level it is at.
// The figures of one level; none when the level was not played.
const LevelFigures* At(const ExperimentFigures* e, int level) {
  if (!e) return nullptr;
  auto it = e->Levels.find(level);
  return it == e->Levels.end() ? nullptr : &it->second;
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
  t.Measured = std::string(lowest ? "lowest " : "highest ") + show(worst) + " (level " + std::to_string(at) + ")";
  t.Met = lowest ? worst >= bound : worst <= bound;
  return t;
}

Target LengthRange(const std::string& text, const ExperimentFigures* e, int first, int last, double low, double high) {
  Target t{text, "not measured", false};
  double lo = NONE, hi = NONE;
  for (int level = first; level <= last; ++level) {
    const LevelFigures* f = At(e, level);
    if (!f) return t;
    const double m = Median(f->Lengths);
    if (!std::isfinite(m)) return t;
    lo = std::isfinite(lo) ? std::min(lo, m) : m;
    hi = std::isfinite(hi) ? std::max(hi, m) : m;
  }
  t.Measured = "medians from " + Seconds(lo) + " to " + Seconds(hi) + " s";
  t.Met = lo >= low && hi <= high;
  return t;
}

std::vector<Target> Targets(const BalanceReportInput& in) {
  const ExperimentFigures* casual = Find(in, BotProfile::Casual, true);
  const ExperimentFigures* casualBare = Find(in, BotProfile::Casual, false);
  const ExperimentFigures* idle = Find(in, BotProfile::Idle, false);
  auto firstWinRate = [](const LevelFigures& f) { return Rate(f.FirstWins, f.FirstAttempts); };
  auto winRate = [](const LevelFigures& f) { return Rate(f.Wins, f.Attempts); };
  std::vector<Target> targets;
  targets.push_back(OverLevels("levels 1-3: casual wins at least 95 % of its first attempts", casual, 1, 3,
                               firstWinRate, true, 0.95, Percent));
  targets.push_back(
      OverLevels("levels 4-10: casual, buying the upgrades its gold affords, wins at least 60 % of attempts", casual, 4,
                 10, winRate, true, 0.6, Percent));
  targets.push_back(OverLevels("levels 6-10 without upgrades: casual wins at most 40 % of attempts", casualBare, 6, 10,
                               winRate, false, 0.4, Percent));
  targets.push_back(
      OverLevels("idle loses every level", idle, in.FirstLevel, in.LastLevel, winRate, false, 0.0, Percent));
  targets.push_back(OverLevels(
      "idle loses not before 20 game seconds", idle, in.FirstLevel, in.LastLevel,
      [](const LevelFigures& f) {
        return f.Lengths.empty() ? NONE : *std::min_element(f.Lengths.begin(), f.Lengths.end());
      },
      true, 20.0, [](double s) { return Seconds(s) + " s"; }));
  targets.push_back(LengthRange("levels 1-3: casual's median level length between 25 and 90 s", casual, 1, 3, 25, 90));
  targets.push_back(
      LengthRange("levels 4-10: casual's median level length between 40 and 120 s", casual, 4, 10, 40, 120));

  long long all = 0;
  int firstMax = 0;
  for (UnitType t : UPGRADED) {
    auto it = in.Content.UpgradePrices.find(t);
    if (it == in.Content.UpgradePrices.end() || it->second.empty()) continue;
    all += std::accumulate(it->second.begin(), it->second.end(), 0LL);
    firstMax = std::max(firstMax, it->second.front());
  }
  const long long fifteenWins = in.Content.WinGold.empty() ? 0 : 15LL * in.Content.WinGold.back();
  targets.push_back({"all three unit types to level 15 cost at least fifteen wins at the last row's reward (" +
                         Thousands(fifteenWins) + " gold)",
                     Thousands(all) + " gold", all >= fifteenWins && fifteenWins > 0});
  const int failOne = in.Content.FailGold.empty() ? 0 : in.Content.FailGold.front();
  targets.push_back(
      {"the first upgrade of each type costs no more than level 1's fail reward (" + std::to_string(failOne) + " gold)",
       "at most " + std::to_string(firstMax) + " gold", firstMax > 0 && firstMax <= failOne});
  return targets;
}

std::string ExperimentTable(const ExperimentFigures& e, int first, int last) {
  std::string s = "### " + e.Experiment.Name + "\n\n";
  if (e.Experiment.Upgrades) {
    s += std::to_string(e.Runs) + " games from a fresh save, " + std::to_string(e.RunsCompleted) +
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
    s += "| " + std::to_string(level) + " | " + std::to_string(f.Attempts) + " | " + Percent(Rate(f.Wins, f.Attempts)) +
         " | ";
    if (e.Experiment.Upgrades) {
      std::string levels;
      for (UnitType t : UPGRADED) {
        auto it = f.UnitLevelsBefore.find(t);
        levels +=
            (levels.empty() ? "" : "/") + Whole(it == f.UnitLevelsBefore.end() ? NONE : Median(Doubles(it->second)));
      }
      s += Percent(Rate(f.FirstWins, f.FirstAttempts)) + " | " + Seconds(Median(f.Lengths)) + " | " +
           Seconds(Percentile90(f.Lengths)) + " | " + Whole(Median(Doubles(f.GoldBefore))) + " | " + levels + " |\n";
    } else {
      s += Seconds(Median(f.Lengths)) + " | " + Seconds(Percentile90(f.Lengths)) + " |\n";
    }
  }
  return s + "\n";
}

SvgChart LevelChart(const BalanceReportInput& in, const std::string& title, const std::string& yLabel) {
  SvgChart chart;
  chart.Title = title;
  chart.XLabel = "level";
  chart.YLabel = yLabel;
  for (int level = in.FirstLevel; level <= in.LastLevel; ++level) chart.Categories.push_back(std::to_string(level));
  return chart;
}

// One line of a chart: a figure per level reported, none where the level was not played.
SvgChart::Series Line(const BalanceReportInput& in, size_t index,
                      const std::function<double(const LevelFigures&)>& figure) {
  const ExperimentFigures& e = in.Experiments[index];
  SvgChart::Series line{e.Experiment.Name, COLOURS[index % std::size(COLOURS)], {}, !e.Experiment.Upgrades};
  for (int level = in.FirstLevel; level <= in.LastLevel; ++level) {
    const LevelFigures* f = At(&e, level);
    line.Values.push_back(f ? figure(*f) : NONE);
  }
  return line;
}

std::string WinRateChart(const BalanceReportInput& in) {
  SvgChart chart = LevelChart(in, "Win rate per level (attempts won)", "win rate");
  chart.Percent = true;
  chart.YStep = 0.2;
  for (size_t i = 0; i < in.Experiments.size(); ++i)
    chart.Plotted.push_back(Line(in, i, [](const LevelFigures& f) { return Rate(f.Wins, f.Attempts); }));
  return chart.Render();
}

std::string LengthChart(const BalanceReportInput& in) {
  SvgChart chart =
      LevelChart(in, "Median level length (green: the target for casual, buying upgrades)", "game seconds");
  double top = 0;
  for (size_t i = 0; i < in.Experiments.size(); ++i) {
    chart.Plotted.push_back(Line(in, i, [](const LevelFigures& f) { return Median(f.Lengths); }));
    for (double v : chart.Plotted.back().Values)
      if (std::isfinite(v)) top = std::max(top, v);
  }
  chart.YStep = 30;
  chart.YMax = std::max(150.0, std::ceil(top / chart.YStep) * chart.YStep);
  // The target ranges: levels 1 to 3, and 4 on, as far as the chart reaches.
  auto band = [&](double from, double to, int first, int last) {
    first = std::max(first, in.FirstLevel);
    last = std::min(last, in.LastLevel);
    if (first <= last) chart.Bands.push_back({from, to, first - in.FirstLevel, last - in.FirstLevel});
  };
  band(25, 90, 1, 3);
  band(40, 120, 4, in.LastLevel);
  return chart.Render();
}

std::string PricesTable(const BalanceContent& content) {
  std::string s = "| Type | First upgrade | All upgrades to level 15 |\n|---|---|---|\n";
  long long all = 0;
  for (UnitType t : UPGRADED) {
    auto it = content.UpgradePrices.find(t);
    if (it == content.UpgradePrices.end() || it->second.empty()) continue;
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
  files.TargetsMet = std::all_of(targets.begin(), targets.end(), [](const Target& t) { return t.Met; });
  std::string& s = files.Page;
  s += "# Balance report\n\n";
  s += "Written by `quorvel balance` (`make balance`) from " + std::to_string(in.Seeds) +
       " seeds per level and profile, the first seed " + std::to_string(in.Seed) +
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
       std::to_string(in.LastLevel) +
       ", buying what the profile wants between levels (the upgrade panel appears after the first loss), and gives "
       "up after 25 attempts at one level. \"No upgrades\" plays each level once per seed from a fresh save at that "
       "level, every unit at level 1. Length is game seconds from a level's start to its end.\n\n";
  s += "## Targets\n\n| Target | Measured | Met |\n|---|---|---|\n";
  for (const Target& t : targets) s += "| " + t.Text + " | " + t.Measured + " | " + (t.Met ? "yes" : "**no**") + " |\n";
  s += "\n## Charts\n\n";
  s += std::string("![Win rate per level for each profile](") + WIN_RATE_CHART + ")\n\n";
  s += std::string("![Median level length per level for each profile](") + LENGTH_CHART + ")\n\n";
  s += "## Per profile\n\n";
  for (const ExperimentFigures& e : in.Experiments) s += ExperimentTable(e, in.FirstLevel, in.LastLevel);
  s += "## Upgrade prices\n\n" + PricesTable(in.Content);
  files.Charts[WIN_RATE_CHART] = WinRateChart(in);
  files.Charts[LENGTH_CHART] = LengthChart(in);
  return files;
}

}  // namespace quorvel
