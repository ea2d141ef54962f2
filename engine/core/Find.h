#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

namespace detail {
template <class T>
T* FindInTree(const GameObject& g) {
  if (!g.activeInHierarchy() || g.IsDestroyPending()) return nullptr;
  for (const auto& c : g.Components())
    if (T* t = dynamic_cast<T*>(c.get())) return t;
  for (size_t i = 0; i < g.ChildCount(); ++i)
    if (T* t = FindInTree<T>(*g.Child(i))) return t;
  return nullptr;
}
}  // namespace detail

// The first component of type T on an active object of any loaded scene (scenes in load order, then
// the scene of kept objects; objects depth first), or null.
template <class T>
T* FindObjectOfType() {
  auto search = [](const Scene& s) -> T* {
    for (GameObject* root : s.GetRootGameObjects())
      if (T* t = detail::FindInTree<T>(*root)) return t;
    return nullptr;
  };
  for (int i = 0; i < SceneManager::SceneCount(); ++i)
    if (T* t = search(*SceneManager::GetSceneAt(i))) return t;
  return search(SceneManager::KeptScene());
}

}  // namespace engine
