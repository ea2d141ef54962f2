#pragma once

namespace engine {

// Registers the collision types that content files can name. Idempotent.
void RegisterPhysicsTypes();

}  // namespace engine
