#pragma once
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Animation;
class Animator;

// Advances every playing animation and every animator once per frame (the animation step of the
// frame), with the frame's game seconds.
class AnimationSystem : public EngineSystem {
 public:
  int Order() const override { return -10; }  // before navigation agents
  void Advance(World&) override;
  void Add(Animation& a);
  void Remove(Animation& a);
  void Add(Animator& a);
  void Remove(Animator& a);

 private:
  std::vector<Animation*> Animations;
  std::vector<Animator*> Animators;
};

}  // namespace engine
