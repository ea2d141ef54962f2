#pragma once
#include "engine/assets/SceneReader.h"

namespace engine {

// Registers the engine's own component and asset types for content files. Idempotent; the engine
// calls it when it is created.
void RegisterEngineTypes();

}  // namespace engine
