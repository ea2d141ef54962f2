/*
 * Keeps a scene's root objects in order and passes their ownership in and out. AddRoot and
 * TakeRoot make no lifecycle calls, so the caller decides when an object enters the world.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPath.h"

namespace engine {

Scene::Scene(std::string sceneName, std::string scenePath, int index)
    : SceneName(std::move(sceneName)), ScenePath(std::move(scenePath)), IndexInBuild(index) {}

Scene::~Scene() {
  while (!Roots.empty()) Roots.pop_back();
}

// The list is a snapshot, so a caller can walk it while roots are added to or taken from the
// scene.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(Roots.size());
  for (const auto& r : Roots) out.push_back(r.get());
  return out;
}

// For "Arena/Bomb" the first root named Arena is chosen and its FindChild gets "Bomb"; later roots
// of the same name are not tried.
GameObject* Scene::Find(std::string_view path) const {
  const size_t slash = path.find(OBJECT_PATH_SEPARATOR);
  const std::string_view head = path.substr(0, slash);
  for (const auto& r : Roots)
    if (r->Name == head) return slash == std::string_view::npos ? r.get() : r->FindChild(path.substr(slash + 1));
  return nullptr;
}

GameObject& Scene::AddRoot(std::unique_ptr<GameObject> object) {
  GameObject& ref = *object;
  ref.TransformPtr->ParentTransform = nullptr;
  ref.SetSceneRecursive(this);
  Roots.push_back(std::move(object));
  return ref;
}

// The object keeps its old scene pointer until it is placed again. Null means it is not a root
// here, and nothing has changed.
std::unique_ptr<GameObject> Scene::TakeRoot(GameObject& object) {
  for (auto it = Roots.begin(); it != Roots.end(); ++it)
    if (it->get() == &object) {
      std::unique_ptr<GameObject> owned = std::move(*it);
      Roots.erase(it);
      return owned;
    }
  return nullptr;
}

}  // namespace engine
