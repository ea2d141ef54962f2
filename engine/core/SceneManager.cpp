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

SceneManagerState::SceneManagerState(World& e) : engine(e) {}

SceneManagerState::~SceneManagerState() = default;

Scene& SceneManagerState::EnsureScene() {
  if (!active) {
    if (loaded.empty()) loaded.push_back(std::make_unique<Scene>("Untitled", "", -1));
    active = loaded.front().get();
  }
  return *active;
}

Scene& SceneManagerState::Build(int buildIndex, const std::string& path, const std::shared_ptr<const void>& parsed,
                                SceneManager::LoadMode mode) {
  if (mode == SceneManager::LoadMode::Single) {
    while (!loaded.empty()) Unload(*loaded.back());
  }
  loaded.push_back(std::make_unique<Scene>(NameFromPath(path), path, buildIndex));
  Scene& scene = *loaded.back();
  if (!active) active = &scene;
  source.build(parsed, scene);
  // Lifecycle after the whole scene exists, so Awake can reach any object of it.
  for (GameObject* root : scene.GetRootGameObjects())
    if (root->scene() == &scene) engine.ObjectEnteredWorld(*root);
  return scene;
}

void SceneManagerState::Unload(Scene& scene) {
  for (GameObject* root : scene.GetRootGameObjects()) engine.Destroy(*root);
  engine.RemoveDestroyed();
  scene.loaded = false;
  for (auto it = loaded.begin(); it != loaded.end(); ++it)
    if (it->get() == &scene) {
      std::unique_ptr<Scene> owned = std::move(*it);
      loaded.erase(it);
      if (active == &scene) active = loaded.empty() ? nullptr : loaded.front().get();
      return;
    }
}

Scene& SceneManagerState::LoadNow(int buildIndex, const std::string& path, SceneManager::LoadMode mode) {
  auto parsed = source.parse(path);
  Scene& s = Build(buildIndex, path, parsed, mode);
  if (mode == SceneManager::LoadMode::Single) active = &s;
  return s;
}

void SceneManagerState::FrameStart() {
  while (!loads.empty()) {
    PendingLoad& load = loads.front();
    if (!engine.Options().deterministic && load.parsed.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
      break;
    std::shared_ptr<const void> parsed = load.parsed.get();  // rethrows a content error
    PendingLoad done = std::move(load);
    loads.erase(loads.begin());
    Build(done.buildIndex, done.path, parsed, done.mode);
    done.operation->MarkDone();
  }
  while (!unloads.empty()) {
    PendingUnload u = std::move(unloads.front());
    unloads.erase(unloads.begin());
    if (Scene* s = u.scene.Get()) Unload(*s);
    u.operation->MarkDone();
  }
}

void SceneManagerState::UnloadAll() {
  for (PendingLoad& l : loads)
    if (l.parsed.valid()) l.parsed.wait();
  loads.clear();
  unloads.clear();
  while (!loaded.empty()) Unload(*loaded.back());
  if (kept) {
    Scene& k = *kept;
    for (GameObject* root : k.GetRootGameObjects()) engine.Destroy(*root);
    engine.RemoveDestroyed();
    kept.reset();
  }
  active = nullptr;
}

void SceneManager::SetBuildList(std::vector<std::string> scenePaths) { State().buildList = std::move(scenePaths); }

int SceneManager::SceneCountInBuildSettings() { return static_cast<int>(State().buildList.size()); }

std::string SceneManager::ScenePathByBuildIndex(int index) {
  const auto& list = State().buildList;
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : std::string();
}

int SceneManager::SceneCount() {
  State().EnsureScene();
  return static_cast<int>(State().loaded.size());
}

Scene* SceneManager::GetSceneAt(int index) {
  auto& l = State().loaded;
  return index >= 0 && index < static_cast<int>(l.size()) ? l[index].get() : nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int index) {
  for (auto& s : State().loaded)
    if (s->BuildIndex() == index) return s.get();
  return nullptr;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
  for (auto& s : State().loaded)
    if (s->Name() == name) return s.get();
  return nullptr;
}

Scene& SceneManager::GetActiveScene() { return State().EnsureScene(); }

bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || !scene->IsLoaded()) return false;
  for (auto& s : State().loaded)
    if (s.get() == scene) {
      State().active = scene;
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

Scene& SceneManager::LoadSceneFile(const std::string& path, LoadMode mode) {
  const auto& list = State().buildList;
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
  auto parse = st.source.parse;
  st.loads.push_back(SceneManagerState::PendingLoad{
      buildIndex, path, mode, std::async(std::launch::async, [parse, path] { return parse(path); }), op});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadMode mode) {
  const auto& list = State().buildList;
  for (size_t i = 0; i < list.size(); ++i)
    if (NameFromPath(list[i]) == name) return LoadSceneAsync(static_cast<int>(i), mode);
  ReportLine() << "scene: no scene named \"" << name << "\" in the build list; nothing is loaded";
  return nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
  if (!scene || !scene->IsLoaded() || scene == State().kept.get()) return nullptr;
  auto op = std::make_shared<AsyncOperation>();
  State().unloads.push_back({Ref<Scene>(scene), op});
  return op;
}

Scene& SceneManager::KeptScene() {
  auto& k = State().kept;
  if (!k) k = std::make_unique<Scene>("DontDestroyOnLoad", "", -1);
  return *k;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->Parent()) root = root->Parent();
  Scene* from = root->scene();
  Scene& to = KeptScene();
  if (!from || from == &to) return;
  if (auto owned = from->TakeRoot(*root)) to.AddRoot(std::move(owned));
}

void SceneManager::SetSource(SceneSource source) { State().source = std::move(source); }

}  // namespace engine
