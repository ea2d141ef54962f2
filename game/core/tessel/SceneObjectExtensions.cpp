/*
 * Clears a transform's children and measures an object's world bounds.
 */
#include "game/core/tessel/SceneObjectExtensions.h"

#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"

namespace Tessel {

void SceneObjectExtensions::ClearChildren(engine::Transform& transform) {
  // Gathering first keeps the index walk independent of the destruction.
  std::vector<engine::GameObject*> children;
  for (size_t i = 0; i < transform.ChildCount(); ++i) children.push_back(transform.GetChild(i)->gameObject());
  for (engine::GameObject* child : children) engine::Destroy(child);
}

engine::Bounds SceneObjectExtensions::GetGlobalBounds(const engine::GameObject& go) {
  // A lone renderer spanning x 4 to 6 gives a box spanning 0 to 6.
  engine::Bounds box;
  for (engine::Renderer* r : go.GetComponentsInChildren<engine::Renderer>(false)) box.Encapsulate(r->WorldBounds());
  return box;
}

}  // namespace Tessel
