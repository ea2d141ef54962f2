/*
 * Keeps a light registered with the render system while enabled, tolerating a system already gone
 * on disable.
 */
#include "engine/render/Light.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Light::OnEnable() { World::Current().Service<RenderSystem>().Add(*this); }

void Light::OnDisable() {
  if (auto* system = World::Current().FindService<RenderSystem>()) system->Remove(*this);
}

}  // namespace engine
