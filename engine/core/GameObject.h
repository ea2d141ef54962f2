#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class Behaviour;

// A scene object: a name, a layer, an active flag, a transform and a list of components, and the
// children below it. A scene owns its root objects; an object owns its children and its components.
//
// Objects outside every scene are templates: their behaviours never run. An object enters the
// running world when it is placed in a scene (scene load, Instantiate, Create); from then on its
// behaviours get their lifecycle calls (see Behaviour.h).
class GameObject final : public Object {
 public:
  explicit GameObject(std::string name = "GameObject", std::unique_ptr<Transform> transform = nullptr);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;

  std::string Name;

  Transform& transform() const { return *TransformPtr; }
  int Layer() const { return LayerIndex; }
  void SetLayer(int value);
  // Counts layer changes of every scene object, from any engine (see Transform::ChangeCount).
  static uint64_t LayerChangeCount();
  // Changes whenever a component or a child joins or leaves this object or any object below it:
  // what was gathered from the subtree at one stamp still holds while the stamp is the same.
  uint64_t StructureStamp() const { return Stamp; }

  bool activeSelf() const { return SelfActive; }
  bool activeInHierarchy() const { return HierarchyActive; }
  // Activating runs Awake (once) and OnEnable of the behaviours that become active; deactivating runs
  // OnDisable and stops their timed sequences.
  void SetActive(bool value);

  // The scene that holds this object, or null for a template.
  Scene* scene() const { return OwningScene; }

  // Creates an empty object under parent (or at the roots of the active scene); `transform` gives a
  // rectangle transform for user-interface objects.
  static GameObject& Create(std::string name, Transform* parent = nullptr,
                            std::unique_ptr<Transform> transform = nullptr);

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto made = std::make_unique<T>(std::forward<Args>(args)...);
    if constexpr (std::is_base_of_v<Behaviour, T>) Behaviour::NoteHooks(*made);
    return static_cast<T&>(AddComponent(std::move(made)));
  }
  Component& AddComponent(std::unique_ptr<Component> component);

  const std::vector<std::unique_ptr<Component>>& Components() const { return Attached; }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : Attached)
      if (T* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : Attached)
      if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object and its descendants, depth first, parents before children; inactive objects are
  // skipped (with their subtrees) unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !HierarchyActive) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : Children)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  // This object and its ancestors, nearest first.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->Parent())
      if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }

  // Takes `child` (a root of no scene) as the last child of this object. When this object is in a
  // running scene the child enters the world (its lifecycle runs); otherwise nothing runs yet.
  GameObject& AddChild(std::unique_ptr<GameObject> child);

  GameObject* Parent() const;
  size_t ChildCount() const { return Children.size(); }
  GameObject* Child(size_t index) const { return index < Children.size() ? Children[index].get() : nullptr; }
  // The descendant at a path of names separated by '/', relative to this object; null if none.
  GameObject* FindChild(std::string_view path) const;

 private:
  friend class Transform;
  friend class Scene;
  friend class World;
  friend class SceneManager;

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !HierarchyActive) return;
    for (const auto& c : Attached)
      if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& child : Children) child->template CollectInChildren<T>(out, includeInactive);
  }

  void SetSceneRecursive(Scene* s);
  void RefreshHierarchyActive(bool parentActive);
  // Gives this object and every ancestor a new StructureStamp.
  void StructureChanged();

  Transform* TransformPtr = nullptr;
  std::vector<std::unique_ptr<Component>> Attached;
  std::vector<std::unique_ptr<GameObject>> Children;
  Scene* OwningScene = nullptr;
  int LayerIndex = 0;
  uint64_t Stamp = 0;
  bool SelfActive = true;
  bool HierarchyActive = true;
};

template <class T>
T* Component::GetComponent() const {
  return Owner ? Owner->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return Owner ? Owner->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
  return Owner ? Owner->GetComponentInParent<T>() : nullptr;
}

// Activates or deactivates a referenced object; nothing when it is absent or destroyed.
void SetActive(const Ref<GameObject>& object, bool active);
// Activates or deactivates every direct child of `parent`, in order.
void SetChildrenActive(const Transform& parent, bool active);

}  // namespace engine
