/*
 * Registers a light with the render system while it is enabled; disabling tolerates a system that
 * is absent.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Light::OnEnable() { Engine::Current().Service<RenderSystem>().Add(*this); }

void Light::OnDisable() {
  if (auto* system = Engine::Current().FindService<RenderSystem>()) system->Remove(*this);
}

}  // namespace engine
