/*
 * Keeps plain pointers to the enabled animations and animators and steps them with the clock's
 * DeltaTime, animations first. The components add themselves on enable and remove themselves on
 * disable, so an object must leave the list before it is destroyed.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace engine {

void AnimationSystem::Add(Animation& a) {
  // A second Add is ignored; listed twice, an animation would advance at double speed.
  if (std::find(Animations.begin(), Animations.end(), &a) == Animations.end()) Animations.push_back(&a);
}

void AnimationSystem::Remove(Animation& a) { std::erase(Animations, &a); }

void AnimationSystem::Add(Animator& a) {
  if (std::find(Animators.begin(), Animators.end(), &a) == Animators.end()) Animators.push_back(&a);
}

void AnimationSystem::Remove(Animator& a) { std::erase(Animators, &a); }

void AnimationSystem::Advance(World& world) {
  const float dt = world.GetClock().DeltaTime;
  for (size_t i = 0; i < Animations.size(); ++i) Animations[i]->Advance(dt);
  // Each unit's animator lies on its own in the heap: the next ones' lines are asked for ahead.
  constexpr size_t AHEAD = 2;
  // Primes the first two, which the look-ahead inside the loop, starting at index 2, does not
  // reach.
  for (size_t i = 0; i < std::min(Animators.size(), AHEAD); ++i) Animators[i]->PrefetchState();
  for (size_t i = 0; i < Animators.size(); ++i) {
    if (i + AHEAD < Animators.size()) Animators[i + AHEAD]->PrefetchState();
    Animators[i]->Advance(dt);
  }
}

}  // namespace engine
