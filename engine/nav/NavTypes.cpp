#include "engine/nav/NavTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

void RegisterNavTypes() {
  TypeRegistry::Register<NavMeshSurface>("NavMeshSurface");
  TypeRegistry::Register<NavMeshAgent>("NavMeshAgent");
  TypeRegistry::Register<NavMeshObstacle>("NavMeshObstacle");
}

}  // namespace engine
