#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

void Collider::OnEnable() { Engine::Current().Service<PhysicsSystem>().Enlist(*this); }

void Collider::OnDisable() {
  if (auto* system = Engine::Current().FindService<PhysicsSystem>()) system->Remove(*this, true);
}

Collider::~Collider() {
  // Only a collider freed outside the engine's lifecycle is still in the world (or joining) here.
  if ((InWorld() || joining) && Engine::HasCurrent())
    if (auto* system = Engine::Current().FindService<PhysicsSystem>()) system->Remove(*this, false);
}

}  // namespace engine
