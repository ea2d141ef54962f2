/*
 * Copies an object tree in two passes, then places the result. The first pass builds objects,
 * transforms and components from the top down, records each original with its copy in the
 * FieldCopier, and queues the field copies. The second pass runs that queue once the map is
 * complete. PlaceCopy then sets the pose and hands ownership to a parent or to the active scene.
 */
#include "engine/assets/Instantiate.h"

#include "engine/assets/ContentError.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace engine {
namespace {

const TypeRegistry::TypeInfo& TypeOf(const Component& c) {
  // typeid on the reference gives the dynamic type, so a derived component finds its own entry
  // rather than its base's.
  const TypeRegistry::TypeInfo* info = TypeRegistry::Find(typeid(c));
  if (!info) throw ContentError("", "", "cannot copy a component of an unregistered type");
  return *info;
}

std::unique_ptr<Component> NewOf(const TypeRegistry::TypeInfo& type) {
  std::unique_ptr<Object> made = type.Create();
  return std::unique_ptr<Component>(static_cast<Component*>(made.release()));
}

// A component whose fields are copied once the whole tree exists, with the type found for making it.
struct Pending {
  const Component* From;
  Component* To;
  const TypeRegistry::TypeInfo* Type;
};

std::unique_ptr<GameObject> CloneStructure(const GameObject& original, FieldCopier& map, std::vector<Pending>& copies) {
  const Transform& t = original.transform();
  std::unique_ptr<Transform> transform;
  // A plain Transform needs no registry entry: the pointer stays null, the GameObject supplies its
  // own, and the three local setters below carry the values over. A derived transform is made
  // through its registered type, and its fields are queued as well.
  const bool plainTransform = typeid(t) == typeid(Transform);
  const TypeRegistry::TypeInfo* transformType = plainTransform ? nullptr : &TypeOf(t);
  if (transformType) transform.reset(static_cast<Transform*>(NewOf(*transformType).release()));
  auto copy = std::make_unique<GameObject>(original.Name, std::move(transform));
  copy->SetLayer(original.Layer());
  copy->SetActive(original.activeSelf());
  copy->transform().SetLocalPosition(t.LocalPosition());
  copy->transform().SetLocalRotation(t.LocalRotation());
  copy->transform().SetLocalScale(t.LocalScale());
  map.Map(original, *copy);
  map.Map(t, copy->transform());
  if (transformType) copies.push_back({&t, &copy->transform(), transformType});
  const auto& components = original.Components();
  // Starts at 1 because the transform, handled above, is already part of the copy.
  for (size_t i = 1; i < components.size(); ++i) {
    const TypeRegistry::TypeInfo& type = TypeOf(*components[i]);
    Component& made = copy->AddComponent(NewOf(type));
    map.Map(*components[i], made);
    copies.push_back({components[i].get(), &made, &type});
    if (auto* b = dynamic_cast<const Behaviour*>(components[i].get()))
      static_cast<Behaviour&>(made).SetEnabled(b->enabled());
  }
  for (size_t i = 0; i < original.ChildCount(); ++i) copy->AddChild(CloneStructure(*original.Child(i), map, copies));
  return copy;
}

}  // namespace

std::unique_ptr<GameObject> CloneTree(const GameObject& original, FieldCopier& map) {
  std::vector<Pending> copies;
  std::unique_ptr<GameObject> copy = CloneStructure(original, map, copies);
  // Fields after the whole structure exists, so references inside the tree find their copies.
  for (const Pending& p : copies) p.Type->Copy(*p.From, *p.To, map);
  return copy;
}

namespace detail {

GameObject& PlaceCopy(std::unique_ptr<GameObject> copy, Transform* parent, const glm::vec3* position,
                      const glm::quat* rotation) {
  // Taken before the moves below: they pass on ownership and leave the object where it is, so the
  // reference can still be returned.
  GameObject& ref = *copy;
  Transform& t = ref.transform();
  // The placement is set before the copy enters the world, so Awake sees its final position.
  if (position) {
    const glm::vec3 local = parent ? parent->InverseTransformPoint(*position) : *position;
    t.SetLocalPosition(local);
  }
  // A world rotation becomes local by taking the parent's off: under a parent turned 90 degrees
  // about y, a wanted 90 degrees about y gives the identity.
  if (rotation) t.SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * *rotation : *rotation);
  if (parent) return parent->gameObject()->AddChild(std::move(copy));
  SceneManager::GetActiveScene().AddRoot(std::move(copy));
  if (World::HasCurrent()) World::Current().ObjectEnteredWorld(ref);
  return ref;
}

}  // namespace detail

GameObject& Instantiate(const GameObject& original, Transform* parent) {
  FieldCopier map;
  return detail::PlaceCopy(CloneTree(original, map), parent, nullptr, nullptr);
}

GameObject& Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation, Transform* parent) {
  FieldCopier map;
  return detail::PlaceCopy(CloneTree(original, map), parent, &position, &rotation);
}

}  // namespace engine
