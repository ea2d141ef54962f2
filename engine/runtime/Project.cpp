#include "engine/runtime/Project.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/LayerTable.h"
#include "engine/assets/internal/ContentJson.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/Engine.h"

namespace engine {

void LoadProjectSettings() {
  AssetDatabase& db = Engine::Current().Service<AssetDatabase>();
  db.Layers();  // a broken layer file stops the game here, before any scene names a layer
  const nlohmann::json build = content_json::ParseDocument(db.ReadText("build.json"), "build.json");
  if (!build.is_object() || !build.contains("scenes") || !build["scenes"].is_array())
    throw ContentError("build.json", "scenes", "expected an array of scene paths");
  std::vector<std::string> scenes;
  for (const auto& s : build["scenes"]) {
    if (!s.is_string()) throw ContentError("build.json", "scenes", "expected an array of scene paths");
    db.Resolve(s.get<std::string>(), "build.json", "scenes");
    scenes.push_back(s.get<std::string>());
  }
  // The first scene is the one a game starts from: a build without scenes has nothing to start.
  if (scenes.empty())
    throw ContentError("build.json", "scenes", "names no scene; the first scene is where the game starts");
  SceneManager::SetBuildList(std::move(scenes));
}

}  // namespace engine
