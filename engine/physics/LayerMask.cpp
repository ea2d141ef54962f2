/*
 * Answers layer-name questions from the layer table of the running world's physics system, fetched
 * anew on each call. Without a current world the answers are the empty mask, -1 and an empty
 * string.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

static_assert(LAYER_COUNT == LayerTable::COUNT);

namespace {

const LayerTable* RunningLayers() {
  return World::HasCurrent() ? &World::Current().Service<PhysicsSystem>().Layers() : nullptr;
}

}  // namespace

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  const LayerTable* table = RunningLayers();
  return table ? LayerMask(table->GetMask(names)) : NO_LAYERS;
}

int LayerMask::NameToLayer(std::string_view name) {
  const LayerTable* table = RunningLayers();
  return table ? table->NameToLayer(name) : -1;
}

std::string LayerMask::LayerToName(int layer) {
  const LayerTable* table = RunningLayers();
  // Copied into a string because the table returns a view of its own storage.
  return table ? std::string(table->LayerToName(layer)) : std::string();
}

}  // namespace engine
