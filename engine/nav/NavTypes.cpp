/*
 * Hands four navigation classes to the TypeRegistry, each under a string of its own, so a renamed
 * class can keep the name content already uses.
 */
#include "engine/nav/NavTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavTileBake.h"

namespace engine {

void RegisterNavTypes() {
  TypeRegistry::Register<NavMeshSurface>("NavMeshSurface");
  TypeRegistry::Register<NavMeshAgent>("NavMeshAgent");
  TypeRegistry::Register<NavMeshObstacle>("NavMeshObstacle");
  TypeRegistry::Register<NavTileBake>("NavTileBake");
}

}  // namespace engine
