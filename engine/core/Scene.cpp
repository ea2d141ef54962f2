#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPath.h"

namespace engine {

Scene::Scene(std::string sceneName, std::string scenePath, int index)
    : name(std::move(sceneName)), path(std::move(scenePath)), buildIndex(index) {}

Scene::~Scene() {
  while (!roots.empty()) roots.pop_back();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots.size());
  for (const auto& r : roots) out.push_back(r.get());
  return out;
}

GameObject* Scene::Find(std::string_view path) const {
  const size_t slash = path.find(OBJECT_PATH_SEPARATOR);
  const std::string_view head = path.substr(0, slash);
  for (const auto& r : roots)
    if (r->name == head) return slash == std::string_view::npos ? r.get() : r->FindChild(path.substr(slash + 1));
  return nullptr;
}

GameObject& Scene::AddRoot(std::unique_ptr<GameObject> object) {
  GameObject& ref = *object;
  ref.transformPtr->parent = nullptr;
  ref.SetSceneRecursive(this);
  roots.push_back(std::move(object));
  return ref;
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject& object) {
  for (auto it = roots.begin(); it != roots.end(); ++it)
    if (it->get() == &object) {
      std::unique_ptr<GameObject> owned = std::move(*it);
      roots.erase(it);
      return owned;
    }
  return nullptr;
}

}  // namespace engine
