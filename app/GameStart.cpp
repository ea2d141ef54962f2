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
  options.seed = seed;
  options.deterministic = true;
  options.hasScreen = hasScreen;
  return options;
}

int RunGuarded(const std::function<int()>& game) {
  try {
    return game();
  } catch (const engine::ContentError& e) {
    engine::ReportLine() << "refused content: " << e.what();
    return 2;
  } catch (const std::exception& e) {
    engine::ReportLine() << "stopped: " << e.what();
    return 1;
  }
}

bool InspectorTakesShot(const CommandLine& cli) { return cli.screenshot && (cli.inspector || cli.stats); }

std::unique_ptr<engine::Inspector> MakeInspector(const CommandLine& cli, engine::DesktopPlayer& player,
                                                 engine::Engine& engine, engine::FrameStatistics& statistics) {
  statistics.Watch(engine, AllocationsCounted() ? &AllocationCount : nullptr, &BattleFigures);
  engine::Inspector::Settings settings;
  settings.open = cli.inspector;
  settings.statsLine = cli.stats;
  settings.select = cli.inspectSelect;
  settings.set = cli.inspectSet;
  if (InspectorTakesShot(cli)) {
    settings.shotPath = cli.screenshot;
    settings.shotAt = cli.screenshotAt.value_or(0.0);
  }
  return std::make_unique<engine::Inspector>(player, engine, statistics, std::move(settings));
}

}  // namespace quorvel
