#include "engine/runtime/Project.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/ObjectReader.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/LayerTable.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/Engine.h"

namespace engine {

void LoadProjectSettings() {
  AssetDatabase& db = Engine::Current().Service<AssetDatabase>();
  std::string error;
  auto layers = LayerTable::Parse(db.ReadText("layers.json"), "layers.json", &error);
  if (!layers) throw ContentError("layers.json", "", error);
  auto table = std::make_shared<const LayerTable>(std::move(*layers));
  SetLayerResolver([table](std::string_view name) { return table->NameToLayer(name); });
  Engine::Current().Service<PhysicsSystem>().SetLayers(table);

  nlohmann::json build;
  try {
    build = nlohmann::json::parse(db.ReadText("build.json"));
  } catch (const nlohmann::json::exception& e) {
    // out_of_range too: a number past double's range (1e999) stops the parser.
    throw ContentError("build.json", "", std::string("does not parse: ") + e.what());
  }
  if (!build.is_object() || !build.contains("scenes") || !build["scenes"].is_array())
    throw ContentError("build.json", "scenes", "expected an array of scene paths");
  std::vector<std::string> scenes;
  for (const auto& s : build["scenes"]) {
    if (!s.is_string()) throw ContentError("build.json", "scenes", "expected an array of scene paths");
    db.Resolve(s.get<std::string>(), "build.json", "scenes");
    scenes.push_back(s.get<std::string>());
  }
  // The first scene is the one a game starts from: a build without scenes has nothing to start.
  if (scenes.empty()) throw ContentError("build.json", "scenes", "names no scene; the first scene is where the game starts");
  SceneManager::SetBuildList(std::move(scenes));
}

}  // namespace engine
