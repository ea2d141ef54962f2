/*
 * Enters four collider classes in the type registry, each under its class name; content refers to
 * these strings, so changing one breaks files that use it.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
  TypeRegistry::Register<BoxCollider>("BoxCollider");
  TypeRegistry::Register<SphereCollider>("SphereCollider");
  TypeRegistry::Register<CapsuleCollider>("CapsuleCollider");
  TypeRegistry::Register<MeshCollider>("MeshCollider");
}

}  // namespace engine
