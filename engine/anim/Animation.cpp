#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

void Animation::OnEnable() {
  World::Current().Service<AnimationSystem>().Add(*this);
  if (PlayAutomatically) {
    Rewind();
    Play();
  }
}

void Animation::OnDisable() {
  if (auto* s = World::Current().FindService<AnimationSystem>()) s->Remove(*this);
}

void Animation::Play() { Playing = Clip.Get() != nullptr; }

void Animation::Stop() {
  Playing = false;
  time = 0.0f;
}

void Animation::Rewind() { time = 0.0f; }

void Animation::Sample(float t) { Apply(t); }

void Animation::Advance(float deltaTime) {
  if (!Playing || !Clip) return;
  time += deltaTime;
  const AnimationClip& c = Clip->Clip;
  if (!c.Loops() && time >= c.Length()) {
    time = c.Length();
    Apply(time);
    Playing = false;
    return;
  }
  Apply(time);
}

void Animation::Apply(float t) {
  if (Clip) Pose.Apply(*gameObject(), Clip->Clip, t);
}

}  // namespace engine
