/*
 * Gives the commands a common start: the engine options, the developer panel set up from the
 * command line, and the guard that turns exceptions into exit codes. DevPanelTakesShot decides who
 * saves the screenshot. MakeDevPanel asks it too, so the panel takes a shot exactly when that
 * answer is yes.
 */
#include "GameStart.h"

#include <cstdio>
#include <exception>

#include "AllocationCount.h"
#include "engine/assets/ContentError.h"
#include "engine/base/Report.h"
#include "game/replay/BattleFigures.h"

namespace quorvel {

engine::EngineOptions GameEngineOptions(uint64_t seed, bool hasScreen) {
  engine::EngineOptions options;
  options.Seed = seed;
  options.Deterministic = true;
  options.HasScreen = hasScreen;
  return options;
}

int RunGuarded(const std::function<int()>& game) {
  try {
    return game();
  } catch (const engine::ContentError& e) {
    // Tried before the general handler, so refused content keeps its own exit code 2.
    engine::ReportLine() << "refused content: " << e.what();
    return 2;
  } catch (const std::exception& e) {
    engine::ReportLine() << "stopped: " << e.what();
    return 1;
  }
}

bool DevPanelTakesShot(const CommandLine& cli) { return cli.Screenshot && (cli.DevPanel || cli.Stats); }

std::unique_ptr<engine::DevPanel> MakeDevPanel(const CommandLine& cli, engine::DesktopPlayer& player,
                                               engine::Engine& engine, engine::FrameStatistics& statistics) {
  statistics.Watch(engine, AllocationsCounted() ? &AllocationCount : nullptr, &BattleFigures);
  engine::DevPanel::Settings settings;
  settings.Open = cli.DevPanel;
  settings.StatsLine = cli.Stats;
  settings.Select = cli.InspectSelect;
  settings.Set = cli.InspectSet;
  if (DevPanelTakesShot(cli)) {
    // With no time given, the shot is due at game time 0.0.
    settings.ShotPath = cli.Screenshot;
    settings.ShotAt = cli.ScreenshotAt.value_or(0.0);
  }
  return std::make_unique<engine::DevPanel>(player, engine, statistics, std::move(settings));
}

}  // namespace quorvel
