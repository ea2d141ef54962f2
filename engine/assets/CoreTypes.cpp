/*
 * Binds the content name "Camera" to the core camera type.
 */
#include "engine/assets/CoreTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Camera.h"

namespace engine {

void RegisterCoreTypes() { TypeRegistry::Register<Camera>("Camera"); }

}  // namespace engine
