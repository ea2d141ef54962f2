#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace engine {

void AnimationSystem::Add(Animation& a) {
  if (std::find(animations.begin(), animations.end(), &a) == animations.end()) animations.push_back(&a);
}

void AnimationSystem::Remove(Animation& a) { std::erase(animations, &a); }

void AnimationSystem::Add(Animator& a) {
  if (std::find(animators.begin(), animators.end(), &a) == animators.end()) animators.push_back(&a);
}

void AnimationSystem::Remove(Animator& a) { std::erase(animators, &a); }

void AnimationSystem::Advance(World& world) {
  const float dt = world.GetClock().deltaTime;
  for (size_t i = 0; i < animations.size(); ++i) animations[i]->Advance(dt);
  for (size_t i = 0; i < animators.size(); ++i) animators[i]->Advance(dt);
}

}  // namespace engine
