#pragma once
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"

namespace engine {

class World;

// The scene manager's state inside one engine (internal to the engine).
class SceneManagerState {
 public:
  explicit SceneManagerState(World& engine);
  ~SceneManagerState();

  // Takes in finished loads and unloads, in the order they were asked for.
  void FrameStart();
  // Unloads every scene (engine shutdown).
  void UnloadAll();

  World& Engine;
  SceneSource Source;
  std::vector<std::string> BuildList;
  std::vector<std::unique_ptr<Scene>> Loaded;  // load order
  std::unique_ptr<Scene> Kept;                 // objects kept across scene loads
  Scene* Active = nullptr;

  struct PendingLoad {
    int BuildIndex;
    std::string Path;
    SceneManager::LoadMode Mode;
    std::future<std::shared_ptr<const void>> Parsed;
    std::shared_ptr<AsyncOperation> Operation;
  };
  struct PendingUnload {
    Ref<Scene> Unloading;
    std::shared_ptr<AsyncOperation> Operation;
  };
  std::vector<PendingLoad> Loads;
  std::vector<PendingUnload> Unloads;

  // Reads and builds a scene at once, on the main thread.
  Scene& LoadNow(int buildIndex, const std::string& path, SceneManager::LoadMode mode);
  Scene& Build(int buildIndex, const std::string& path, const std::shared_ptr<const void>& parsed,
               SceneManager::LoadMode mode);
  void Unload(Scene& scene);
  Scene& EnsureScene();
};

}  // namespace engine
