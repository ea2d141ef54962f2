/*
 * Plays one clip on a game object: while enabled it is listed in the world's AnimationSystem,
 * whose step calls Advance to move Elapsed on and write the pose through Apply.
 */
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

// Leaves Elapsed alone, so a one-shot clip that has run out needs Rewind or Stop first.
void Animation::Play() { Playing = Clip.Get() != nullptr; }

void Animation::Stop() {
  Playing = false;
  Elapsed = 0.0f;
}

void Animation::Rewind() { Elapsed = 0.0f; }

void Animation::Sample(float t) { Apply(t); }

void Animation::Advance(float deltaTime) {
  if (!Playing || !Clip) return;
  Elapsed += deltaTime;
  const AnimationClip& c = Clip->Clip;
  if (!c.Loops() && Elapsed >= c.Length()) {
    // A 0.8 s clip at 0.7 with a 0.3 s step ends on 0.8.
    Elapsed = c.Length();
    Apply(Elapsed);
    Playing = false;
    return;
  }
  Apply(Elapsed);
}

void Animation::Apply(float t) {
  if (Clip) Pose.Apply(*gameObject(), Clip->Clip, t);
}

}  // namespace engine
