#pragma once

namespace engine {

// Registers the object model's own types that content files can name (engine/core cannot know the
// registry: it sits below the content layer). Idempotent.
void RegisterCoreTypes();

}  // namespace engine
