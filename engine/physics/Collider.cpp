#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

void Collider::OnEnable() { World::Current().Service<PhysicsSystem>().Enlist(*this); }

void Collider::OnDisable() {
  if (auto* system = World::Current().FindService<PhysicsSystem>()) system->Remove(*this, true);
}

Collider::~Collider() {
  // Events can name only a collider that has been in the world. Templates never are, and they
  // may be freed while the engine takes down its systems.
  if ((JoinedOnce || Joining) && World::HasCurrent())
    if (auto* system = World::Current().FindService<PhysicsSystem>()) system->Forget(*this);
}

}  // namespace engine
