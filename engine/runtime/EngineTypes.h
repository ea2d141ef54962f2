#pragma once

namespace engine {

// Registers the engine's own component and asset types for content files, each module's in turn.
// Idempotent; the engine calls it when it is created.
void RegisterEngineTypes();

}  // namespace engine
