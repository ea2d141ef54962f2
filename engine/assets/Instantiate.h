#pragma once
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"

namespace engine {

class FieldCopier;

// Copies a template (or a live object) with all its children and components. References inside the
// original that point at its own objects point at the copies; references to anything else are kept.
// The copy is placed under `parent` (or at the roots of the active scene) and enters the world:
// Awake and OnEnable of its active behaviours run before Instantiate returns.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
// The same, at a world position and rotation.
GameObject& Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                        Transform* parent = nullptr);

// The copy of a component: Instantiate its object and answer the matching component of the copy.
template <class T>
T& Instantiate(const T& component, glm::vec3 position, glm::quat rotation, Transform* parent = nullptr);

// The tree copy alone, outside every scene and without lifecycle; `map` records original → copy.
std::unique_ptr<GameObject> CloneTree(const GameObject& original, FieldCopier& map);

}  // namespace engine

#include "engine/assets/FieldCopier.h"

namespace engine {

namespace detail {
GameObject& PlaceCopy(std::unique_ptr<GameObject> copy, Transform* parent, const glm::vec3* position,
                      const glm::quat* rotation);
}

template <class T>
T& Instantiate(const T& component, glm::vec3 position, glm::quat rotation, Transform* parent) {
  FieldCopier map;
  std::unique_ptr<GameObject> copy = CloneTree(*component.gameObject(), map);
  T* mapped = static_cast<T*>(map.Mapped(component.SlotIndex(), component.Generation()));
  detail::PlaceCopy(std::move(copy), parent, &position, &rotation);
  return *mapped;
}

}  // namespace engine
