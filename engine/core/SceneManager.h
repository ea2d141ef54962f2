#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine {

class GameObject;

// An operation that runs in the background and is polled (scene loads and unloads, navigation-mesh
// updates). IsDone turns true at a frame boundary, on the main thread.
class AsyncOperation {
 public:
  bool IsDone() const { return Done; }
  void MarkDone() { Done = true; }

 private:
  bool Done = false;
};

// How scene files become objects; provided by the content loader (engine/assets).
struct SceneSource {
  // Reads and checks a scene file; runs on a worker thread. Throws ContentError on bad content.
  std::function<std::shared_ptr<const void>(const std::string& path)> Parse;
  // Builds the parsed content into a scene's roots on the main thread (lifecycle not yet run).
  std::function<void(const std::shared_ptr<const void>& parsed, Scene& into)> Builder;
};

// The scenes of the running engine, reached through the static functions below.
class SceneManager {
 public:
  enum class LoadMode { Single, Additive };

  // The build list: scene file paths under assets/, index 0 first.
  static void SetBuildList(std::vector<std::string> scenePaths);
  static int SceneCountInBuildSettings();
  static std::string ScenePathByBuildIndex(int index);

  // Number of loaded scenes (the scene of objects kept across loads is not counted).
  static int SceneCount();
  static Scene* GetSceneAt(int index);
  static Scene* GetSceneByBuildIndex(int index);  // null when that scene is not loaded
  static Scene* GetSceneByName(std::string_view name);
  static Scene& GetActiveScene();
  static bool SetActiveScene(Scene* scene);

  // Loads a scene now (used at launch for the first scene). Bad content throws ContentError.
  static Scene& LoadScene(int buildIndex, LoadMode mode = LoadMode::Single);
  // Loads the scene file at `path` (under assets/) now, whether or not the build list names it: its
  // build index is its place in the list, or -1 outside it, and its name is the file's stem. A
  // missing or bad file throws ContentError.
  static Scene& LoadSceneFile(const std::string& path, LoadMode mode = LoadMode::Single);
  // Starts loading a scene in the background; it arrives at a later frame boundary. Null (and a
  // message on stderr) when the index or name is not in the build list.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadMode mode = LoadMode::Additive);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadMode mode = LoadMode::Additive);
  // Starts unloading a loaded scene; its objects are destroyed at the next frame boundary. Null when
  // the scene is not loaded.
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);

  // Moves a root object into the scene of objects kept across scene loads.
  static void DontDestroyOnLoad(GameObject& object);
  // The scene that holds kept objects.
  static Scene& KeptScene();

  static void SetSource(SceneSource source);
};

}  // namespace engine
