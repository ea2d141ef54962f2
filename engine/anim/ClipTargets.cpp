#include "engine/anim/ClipTargets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void ClipTargets::Bind(GameObject& root, const AnimationClip& clip) {
  bound = &clip;
  boundRoot = &root;
  targets.clear();
  for (const PartTrack& track : clip.Tracks()) {
    GameObject* g = track.part.empty() || track.part == "." ? &root : root.FindChild(track.part);
    targets.push_back(g ? Ref<Transform>(&g->transform()) : Ref<Transform>());
  }
}

void ClipTargets::Apply(GameObject& root, const AnimationClip& clip, float time) {
  if (bound != &clip || boundRoot != &root) Bind(root, clip);
  clip.Sample(time, poses);
  for (size_t i = 0; i < targets.size(); ++i) {
    Transform* target = targets[i].Get();
    if (!target) continue;
    const PartPose& p = poses[i];
    if (p.position) target->SetLocalPosition(*p.position);
    if (p.rotation) target->SetLocalRotation(*p.rotation);
    if (p.scale) target->SetLocalScale(*p.scale);
    if (p.alpha)
      if (auto* group = target->gameObject()->GetComponent<CanvasGroup>()) group->alpha = *p.alpha;
  }
}

}  // namespace engine
