/*
 * Loads and unloads scenes for the current World, either at once or through queues that FrameStart
 * works off. Both ways of loading parse first and then go through Build, which creates the scene,
 * fills it and starts the lifecycle of its objects. Background threads do nothing but parse;
 * scenes and objects change on the thread that calls FrameStart. The kept scene stays out of the
 * loaded list, so its objects survive scene changes until UnloadAll.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/base/Report.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/internal/SceneManagerState.h"

namespace engine {
namespace {

SceneManagerState& State() { return World::Current().Scenes(); }

std::string NameFromPath(const std::string& path) { return std::filesystem::path(path).stem().string(); }

}  // namespace

SceneManagerState::SceneManagerState(World& e) : Engine(e) {}

SceneManagerState::~SceneManagerState() = default;

// Falls back to the first loaded scene, or to a new "Untitled" one with build index -1, so objects
// can be created before any scene is loaded.
Scene& SceneManagerState::EnsureScene() {
  if (!Active) {
    if (Loaded.empty()) Loaded.push_back(std::make_unique<Scene>("Untitled", "", -1));
    Active = Loaded.front().get();
  }
  return *Active;
}

// Roots are walked from a snapshot because Awake may move a later root elsewhere, for instance to
// the kept scene; the scene check then passes over that root.
Scene& SceneManagerState::Build(int buildIndex, const std::string& path, const std::shared_ptr<const void>& parsed,
                                SceneManager::LoadMode mode) {
  if (mode == SceneManager::LoadMode::Single) {
    while (!Loaded.empty()) Unload(*Loaded.back());
  }
  Loaded.push_back(std::make_unique<Scene>(NameFromPath(path), path, buildIndex));
  Scene& scene = *Loaded.back();
  // An additive scene becomes active only when there is no active scene yet.
  if (!Active) Active = &scene;
  Source.Builder(parsed, scene);
  // Lifecycle after the whole scene exists, so Awake can reach any object of it.
  for (GameObject* root : scene.GetRootGameObjects())
    if (root->scene() == &scene) Engine.ObjectEnteredWorld(*root);
  return scene;
}

void SceneManagerState::Unload(Scene& scene) {
  for (GameObject* root : scene.GetRootGameObjects()) Engine.Destroy(*root);
  // Destroy leaves objects pending until the end of the frame, but the scene is freed below, so
  // they are removed now.
  Engine.RemoveDestroyed();
  scene.Loaded = false;
  for (auto it = Loaded.begin(); it != Loaded.end(); ++it)
    if (it->get() == &scene) {
      std::unique_ptr<Scene> owned = std::move(*it);
      Loaded.erase(it);
      // Active must not point at the freed scene. Null is allowed here, since EnsureScene fills it
      // on the next use.
      if (Active == &scene) Active = Loaded.empty() ? nullptr : Loaded.front().get();
      return;
    }
}

Scene& SceneManagerState::LoadNow(int buildIndex, const std::string& path, SceneManager::LoadMode mode) {
  // Parsing comes before Build, so a parse that throws leaves the loaded scenes as they were.
  auto parsed = Source.Parse(path);
  Scene& s = Build(buildIndex, path, parsed, mode);
  if (mode == SceneManager::LoadMode::Single) Active = &s;
  return s;
}

// Loads finish in request order: one that is still parsing holds back those behind it. In
// deterministic mode get() waits instead, so the frame in which a scene appears does not depend on
// thread timing. Unloads follow the loads: with A loaded and active, requests to add B and unload
// A bring B in first, and B becomes active when A goes.
void SceneManagerState::FrameStart() {
  while (!Loads.empty()) {
    PendingLoad& load = Loads.front();
    if (!Engine.Options().Deterministic && load.Parsed.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
      break;
    std::shared_ptr<const void> parsed = load.Parsed.get();  // rethrows a content error
    // Taken off the queue before Build, whose lifecycle calls may request further loads and
    // reallocate the list.
    PendingLoad done = std::move(load);
    Loads.erase(Loads.begin());
    Build(done.BuildIndex, done.Path, parsed, done.Mode);
    done.Operation->MarkDone();
  }
  while (!Unloads.empty()) {
    PendingUnload u = std::move(Unloads.front());
    Unloads.erase(Unloads.begin());
    // The Ref is null when the scene has already gone, through a Single load or an earlier
    // request; the operation still completes.
    if (Scene* s = u.Unloading.Get()) Unload(*s);
    u.Operation->MarkDone();
  }
}

// Loads still in the queue are waited for and dropped without being built. The kept scene goes
// after all the others.
void SceneManagerState::UnloadAll() {
  for (PendingLoad& l : Loads)
    if (l.Parsed.valid()) l.Parsed.wait();
  Loads.clear();
  Unloads.clear();
  while (!Loaded.empty()) Unload(*Loaded.back());
  if (Kept) {
    Scene& k = *Kept;
    for (GameObject* root : k.GetRootGameObjects()) Engine.Destroy(*root);
    Engine.RemoveDestroyed();
    Kept.reset();
  }
  Active = nullptr;
}

void SceneManager::SetBuildList(std::vector<std::string> scenePaths) { State().BuildList = std::move(scenePaths); }

int SceneManager::SceneCountInBuildSettings() { return static_cast<int>(State().BuildList.size()); }

std::string SceneManager::ScenePathByBuildIndex(int index) {
  const auto& list = State().BuildList;
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : std::string();
}

// The count is at least 1, because an empty list first gets its "Untitled" scene.
int SceneManager::SceneCount() {
  State().EnsureScene();
  return static_cast<int>(State().Loaded.size());
}

Scene* SceneManager::GetSceneAt(int index) {
  auto& l = State().Loaded;
  return index >= 0 && index < static_cast<int>(l.size()) ? l[index].get() : nullptr;
}

// Scenes outside the build list share index -1, so asking for -1 gives the first of them.
Scene* SceneManager::GetSceneByBuildIndex(int index) {
  for (auto& s : State().Loaded)
    if (s->BuildIndex() == index) return s.get();
  return nullptr;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
  for (auto& s : State().Loaded)
    if (s->Name() == name) return s.get();
  return nullptr;
}

Scene& SceneManager::GetActiveScene() { return State().EnsureScene(); }

bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || !scene->IsLoaded()) return false;
  for (auto& s : State().Loaded)
    if (s.get() == scene) {
      State().Active = scene;
      return true;
    }
  return false;
}

Scene& SceneManager::LoadScene(int buildIndex, LoadMode mode) {
  const std::string path = ScenePathByBuildIndex(buildIndex);
  if (path.empty())
    throw std::out_of_range("scene build index " + std::to_string(buildIndex) + " is not in the build list");
  return State().LoadNow(buildIndex, path, mode);
}

// A path outside the build list still loads, with index -1; the third entry of the list gets index
// 2.
Scene& SceneManager::LoadSceneFile(const std::string& path, LoadMode mode) {
  const auto& list = State().BuildList;
  const auto listed = std::find(list.begin(), list.end(), path);
  return State().LoadNow(listed == list.end() ? -1 : static_cast<int>(listed - list.begin()), path, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadMode mode) {
  SceneManagerState& st = State();
  const std::string path = ScenePathByBuildIndex(buildIndex);
  if (path.empty()) {
    ReportLine() << "scene: build index " << buildIndex << " is not in the build list; nothing is loaded";
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  auto parse = st.Source.Parse;
  // The worker has its own copies of the parse function and the path, so it does not touch the
  // manager's state.
  st.Loads.push_back(SceneManagerState::PendingLoad{
      buildIndex, path, mode, std::async(std::launch::async, [parse, path] { return parse(path); }), op});
  return op;
}

// Names are file stems: "Scenes/Arena.scene" answers to "Arena". The first match in the build list
// wins.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadMode mode) {
  const auto& list = State().BuildList;
  for (size_t i = 0; i < list.size(); ++i)
    if (NameFromPath(list[i]) == name) return LoadSceneAsync(static_cast<int>(i), mode);
  ReportLine() << "scene: no scene named \"" << name << "\" in the build list; nothing is loaded";
  return nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
  if (!scene || !scene->IsLoaded() || scene == State().Kept.get()) return nullptr;
  auto op = std::make_shared<AsyncOperation>();
  State().Unloads.push_back({Ref<Scene>(scene), op});
  return op;
}

Scene& SceneManager::KeptScene() {
  auto& k = State().Kept;
  if (!k) k = std::make_unique<Scene>("DontDestroyOnLoad", "", -1);
  return *k;
}

// The whole tree moves, since a scene owns roots only: passing a child takes its topmost ancestor
// along. The World is not told, so no lifecycle call is made. Templates and objects already kept
// are left as they are.
void SceneManager::DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->Parent()) root = root->Parent();
  Scene* from = root->scene();
  Scene& to = KeptScene();
  if (!from || from == &to) return;
  if (auto owned = from->TakeRoot(*root)) to.AddRoot(std::move(owned));
}

void SceneManager::SetSource(SceneSource source) { State().Source = std::move(source); }

}  // namespace engine
