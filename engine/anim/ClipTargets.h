#pragma once
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;

// The scene objects that a clip's tracks move below one root: part "" or "." is the root itself,
// any other part the descendant at that path of names. Bound on the first use of a clip and again
// when another clip comes; a part that is missing (or whose object has gone) is skipped. Keeps its
// buffers, so applying the same clip again allocates nothing.
class ClipTargets {
 public:
  // Puts the objects in the clip's pose at `time`, seconds as AnimationClip::Sample reads them.
  void Apply(GameObject& root, const AnimationClip& clip, float time);

 private:
  void Bind(GameObject& root, const AnimationClip& clip);
  const AnimationClip* Bound = nullptr;
  const GameObject* BoundRoot = nullptr;
  std::vector<PartPose> Poses;
  std::vector<Ref<Transform>> Targets;
};

}  // namespace engine
