#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

void Animation::OnEnable() {
  World::Current().Service<AnimationSystem>().Add(*this);
  if (playAutomatically) {
    Rewind();
    Play();
  }
}

void Animation::OnDisable() {
  if (auto* s = World::Current().FindService<AnimationSystem>()) s->Remove(*this);
}

void Animation::Play() { playing = clip.Get() != nullptr; }

void Animation::Stop() {
  playing = false;
  time = 0.0f;
}

void Animation::Rewind() { time = 0.0f; }

void Animation::Sample(float t) { Apply(t); }

void Animation::Advance(float deltaTime) {
  if (!playing || !clip) return;
  time += deltaTime;
  const AnimationClip& c = clip->clip;
  if (!c.Loops() && time >= c.Length()) {
    time = c.Length();
    Apply(time);
    playing = false;
    return;
  }
  Apply(time);
}

void Animation::Apply(float t) {
  if (clip) pose.Apply(*gameObject(), clip->clip, t);
}

}  // namespace engine
