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

  World& engine;
  SceneSource source;
  std::vector<std::string> buildList;
  std::vector<std::unique_ptr<Scene>> loaded;  // load order
  std::unique_ptr<Scene> kept;                 // objects kept across scene loads
  Scene* active = nullptr;

  struct PendingLoad {
    int buildIndex;
    std::string path;
    SceneManager::LoadMode mode;
    std::future<std::shared_ptr<const void>> parsed;
    std::shared_ptr<AsyncOperation> operation;
  };
  struct PendingUnload {
    Ref<Scene> scene;
    std::shared_ptr<AsyncOperation> operation;
  };
  std::vector<PendingLoad> loads;
  std::vector<PendingUnload> unloads;

  // Reads and builds a scene at once, on the main thread.
  Scene& LoadNow(int buildIndex, const std::string& path, SceneManager::LoadMode mode);
  Scene& Build(int buildIndex, const std::string& path, const std::shared_ptr<const void>& parsed,
               SceneManager::LoadMode mode);
  void Unload(Scene& scene);
  Scene& EnsureScene();
};

}  // namespace engine
