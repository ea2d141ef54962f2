/*
 * Gathers the modules' registrations behind one call, so that the Engine constructor need not know
 * the modules; a new module joins by adding its call to RegisterEngineTypes.
 */
#include "engine/runtime/EngineTypes.h"

#include "engine/anim/AnimationTypes.h"
#include "engine/assets/CoreTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UITypes.h"

namespace engine {

void RegisterEngineTypes() {
  RegisterCoreTypes();
  RegisterUITypes();
  RegisterRenderTypes();
  RegisterAnimationTypes();
  RegisterNavTypes();
  RegisterAudioTypes();
  RegisterPhysicsTypes();
}

}  // namespace engine
