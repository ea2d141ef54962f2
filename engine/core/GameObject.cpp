/*
 * Builds and maintains the tree of scene objects: ownership runs down from parent to child, while
 * parent links live in the transforms. Placing an object settles its links, scene and active state
 * before the World is told, so lifecycle code meets a finished hierarchy. Activation flows down
 * from SetActive, and structure stamps flow up from the object that changed. The World hears only
 * of objects that have a scene; templates change silently.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace engine {
namespace {
uint64_t layerChangeCount = 0;
uint64_t structureChangeCount = 0;
}  // namespace

GameObject::GameObject(std::string objectName, std::unique_ptr<Transform> transform) : Name(std::move(objectName)) {
  if (!transform) transform = std::make_unique<Transform>();
  TransformPtr = transform.get();
  transform->Owner = this;
  transform->Placement = TransformPtr;
  // The transform goes in as the first component, which is what lets the destructor's pops from
  // the back take it last.
  Attached.push_back(std::move(transform));
}

GameObject::~GameObject() {
  // Children first, then components in reverse order, the transform last.
  Children.clear();
  while (!Attached.empty()) Attached.pop_back();
}

GameObject& GameObject::Create(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
  auto object = std::make_unique<GameObject>(std::move(name), std::move(transform));
  GameObject& ref = *object;
  if (parent) return parent->gameObject()->AddChild(std::move(object));
  // AddRoot runs no lifecycle, so a new root is announced to the World here; AddChild does that
  // for a child itself.
  SceneManager::GetActiveScene().AddRoot(std::move(object));
  if (World::HasCurrent()) World::Current().ObjectEnteredWorld(ref);
  return ref;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component& ref = *component;
  component->Owner = this;
  component->Placement = TransformPtr;
  Attached.push_back(std::move(component));
  StructureChanged();
  if (auto* b = ref.AsBehaviour(); b && OwningScene && World::HasCurrent()) World::Current().BehaviourAdded(*b);
  return ref;
}

GameObject& GameObject::AddChild(std::unique_ptr<GameObject> child) {
  GameObject& ref = *child;
  ref.TransformPtr->ParentTransform = TransformPtr;
  ref.TransformPtr->MarkWorldStale();
  Children.push_back(std::move(child));
  StructureChanged();
  ref.SetSceneRecursive(OwningScene);
  // The child's behaviours have not run yet, so following the parent's active state calls nothing.
  ref.RefreshHierarchyActive(HierarchyActive);
  if (OwningScene && World::HasCurrent()) World::Current().ObjectEnteredWorld(ref);
  return ref;
}

void GameObject::SetLayer(int value) {
  if (LayerIndex == value) return;
  LayerIndex = value;
  ++layerChangeCount;
}

uint64_t GameObject::LayerChangeCount() { return layerChangeCount; }

// One counter serves all objects, so two separate changes never share a stamp. If it stands at 41,
// a change here writes 42 to this object and its ancestors; siblings and descendants keep theirs.
void GameObject::StructureChanged() {
  const uint64_t stamp = ++structureChangeCount;
  for (GameObject* g = this; g; g = g->Parent()) g->Stamp = stamp;
}

GameObject* GameObject::Parent() const {
  Transform* p = TransformPtr->Parent();
  return p ? p->gameObject() : nullptr;
}

// Takes one name per turn: "Body/Arm" looks for Body here, then for Arm below it. An empty path
// gives this object itself. Only the first child with a matching name is followed, so with two
// children named A, "A/B" gives null if just the second one holds B.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty() && current) {
    const size_t slash = path.find(OBJECT_PATH_SEPARATOR);
    const std::string_view head = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& child : current->Children)
      if (child->Name == head) {
        next = child.get();
        break;
      }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(current);
}

void GameObject::SetSceneRecursive(Scene* s) {
  OwningScene = s;
  for (const auto& child : Children) child->SetSceneRecursive(s);
}

void GameObject::SetActive(bool value) {
  if (SelfActive == value) return;
  SelfActive = value;
  GameObject* p = Parent();
  // Under an inactive parent only the flag changes: HierarchyActive stays false and no behaviour
  // is called until the parent becomes active.
  RefreshHierarchyActive(p ? p->activeInHierarchy() : true);
}

void GameObject::RefreshHierarchyActive(bool parentActive) {
  const bool now = parentActive && SelfActive;
  const bool changed = now != HierarchyActive;
  HierarchyActive = now;
  if (!changed) {
    // Nothing changes below either, except after a reparent, where children follow their new parent.
    for (const auto& child : Children) child->RefreshHierarchyActive(HierarchyActive);
    return;
  }
  // Lifecycle code may add components or children while these loops run, so they go by index and
  // reread the size; iterators would not survive a reallocation.
  if (OwningScene && World::HasCurrent()) {
    World& engine = World::Current();
    if (now) {
      // Parents awake and enable before their children.
      for (size_t i = 0; i < Attached.size(); ++i)
        if (auto* b = Attached[i]->AsBehaviour()) engine.ActivationChanged(*b);
      for (size_t i = 0; i < Children.size(); ++i) Children[i]->RefreshHierarchyActive(true);
    } else {
      // Deactivation goes the other way: the children are switched off before this object's own
      // behaviours.
      for (size_t i = 0; i < Children.size(); ++i) Children[i]->RefreshHierarchyActive(false);
      for (size_t i = 0; i < Attached.size(); ++i)
        if (auto* b = Attached[i]->AsBehaviour()) engine.ActivationChanged(*b);
    }
  } else {
    for (const auto& child : Children) child->RefreshHierarchyActive(now);
  }
}

void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* g = object.Get()) g->SetActive(active);
}

void SetChildrenActive(const Transform& parent, bool active) {
  for (size_t i = 0; i < parent.ChildCount(); ++i) parent.GetChild(i)->gameObject()->SetActive(active);
}

}  // namespace engine
