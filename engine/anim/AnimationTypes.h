#pragma once

namespace engine {

// Registers the animation types that content files can name. Idempotent.
void RegisterAnimationTypes();

}  // namespace engine
