#include "NavBake.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameStart.h"
#include "TemporaryFolder.h"
#include "engine/assets/Instantiate.h"
#include "engine/base/Report.h"
#include "engine/core/ObjectPath.h"
#include "engine/nav/NavTileBake.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/runtime/Engine.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/core/GameBoot.h"
#include "game/levels/LevelDecorationManager.h"
#include "game/levels/ThemeManager.h"

namespace quorvel {

namespace {

constexpr double FRAME = 1.0 / 60.0;
// The bot presses play within a few seconds; the first level's arena is then in place.
constexpr long MAX_FRAMES_TO_THE_ARENA = 60 * 120;
constexpr const char* GENERATOR = "quorvel bake-nav";

// `text` as a JSON string. Object paths and template names are plain text; base64 needs nothing.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The bake as content, indented by two spaces like the other generated files; entries in the order baked.
std::string BakeFile(const std::vector<engine::NavBakedTile>& tiles) {
  std::string out = "{\n  \"generatedBy\": " + Quoted(GENERATOR) + ",\n  \"type\": \"NavTileBake\",\n  \"tiles\": [";
  for (size_t i = 0; i < tiles.size(); ++i) {
    out += i == 0 ? "\n" : ",\n";
    out += "    {\n      \"layout\": " + Quoted(tiles[i].Layout) + ",\n      \"key\": " + Quoted(tiles[i].Key) +
           ",\n      \"tile\": " + Quoted(tiles[i].Tile) + "\n    }";
  }
  return out + (tiles.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

// Whether the first level has started: its decoration placed and its surfaces built.
bool ArenaReady() {
  LevelDecorationManager* decoration = LevelDecorationManager::Instance.Get();
  if (!decoration || !ThemeManager::Instance) return false;
  for (const auto& surface : decoration->NavigationSurfaces)
    if (!surface || !surface->HasNavMeshData()) return false;
  return !decoration->NavigationSurfaces.empty();
}

}  // namespace

int RunNavBake() {
  return RunGuarded([] {
    const TemporaryFolder prefs("quorvel-bake-nav");
    engine::Engine engine(GameEngineOptions(1, false));
    BootOptions boot;
    boot.DataFolder = prefs.Path();
    BootGame(boot);
    std::unique_ptr<AutoplayBot> bot = AutoplayBot::Make(BotProfile::Expert, {1, true});
    long frames = 0;
    for (; frames < MAX_FRAMES_TO_THE_ARENA && !ArenaReady(); ++frames) {
      bot->Tick(engine.GetInput());
      engine.Step(FRAME);
    }
    if (!ArenaReady()) {
      engine::ReportLine() << "bake-nav: the first level did not start in " << frames << " frames";
      return 1;
    }

    // As a level start places them: the last layout goes (at the frame's end, and no longer
    // counts), the next is instantiated where its template puts it, and each surface's input is
    // what its update would build.
    LevelDecorationManager& decoration = *LevelDecorationManager::Instance;
    const engine::NavigationSystem& navigation = engine.Service<engine::NavigationSystem>();
    std::vector<engine::NavBakedTile> tiles;
    std::set<std::string> bakedKeys;
    for (const auto& theme : ThemeManager::Instance->Themes) {
      if (!theme) continue;
      for (const auto& layout : theme->Obstacles) {
        if (!layout) continue;
        decoration.RemoveObstacles();
        decoration.ObstaclesInstance = &engine::Instantiate(*layout);
        for (const auto& surface : decoration.NavigationSurfaces) {
          const std::string name = engine::ObjectPath(*surface->gameObject()) + " with " + layout->Name;
          std::optional<engine::NavBakedTile> baked = engine::NavTileBake::Bake(navigation.GeometryFor(*surface), name);
          if (!baked) {
            engine::ReportLine() << "bake-nav: " << name << " did not build";
            return 1;
          }
          if (bakedKeys.insert(baked->Key).second) tiles.push_back(std::move(*baked));
        }
      }
    }
    decoration.RemoveObstacles();

    std::filesystem::create_directories(NAV_BAKE_FILE.parent_path());
    std::ofstream out(NAV_BAKE_FILE, std::ios::binary);
    out << BakeFile(tiles);
    if (!out.flush()) {
      engine::ReportLine() << "bake-nav: could not write " << NAV_BAKE_FILE.string();
      return 1;
    }
    std::printf("bake-nav: %zu tiles in %s\n", tiles.size(), NAV_BAKE_FILE.string().c_str());
    return 0;
  });
}

}  // namespace quorvel
