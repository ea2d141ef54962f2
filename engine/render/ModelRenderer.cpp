/*
 * Registers itself with the render system while enabled, and follows the animator's state to
 * choose a clip and count its seconds.
 */
#include "engine/render/ModelRenderer.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void ModelRenderer::OnEnable() { World::Current().Service<RenderSystem>().Add(*this); }

void ModelRenderer::OnDisable() {
  if (auto* system = World::Current().FindService<RenderSystem>()) system->Remove(*this);
}

void ModelRenderer::AdvancePlayback(float deltaTime) {
  const Animator* animator = GetComponent<Animator>();
  if (!animator || !animator->Controller || !animator->IsActiveAndEnabled()) {
    // Dropping Following makes the next usable animator state count as newly entered, even if it
    // has the same name as before.
    Following = false;
    PlayingState.clear();
    ClipName.clear();
    ClipSeconds = 0.0f;
    return;
  }
  const std::string_view state = animator->CurrentStateName();
  const float normalized = animator->NormalizedTime();
  // A state entered again (an attack after an attack) starts its time over.
  const bool entered = !Following || state != PlayingState || normalized < LastNormalized;
  Following = true;
  LastNormalized = normalized;
  if (!entered) {
    // Only later frames add time, so a clip shows its time 0 in the frame its state is entered.
    ClipSeconds += deltaTime;
    return;
  }
  PlayingState.assign(state);
  const auto it = Clips.find(PlayingState);
  if (it == Clips.end())
    ClipName.clear();
  else
    ClipName = it->second;
  ClipSeconds = 0.0f;
}

}  // namespace engine
