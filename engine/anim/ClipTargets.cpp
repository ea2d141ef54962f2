/*
 * Poses a tree of scene objects from an animation clip. Bind resolves each track's part to a
 * Transform, and Apply samples the clip and writes the poses to those Transforms, rebinding only
 * when the clip or root differs.
 */
#include "engine/anim/ClipTargets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void ClipTargets::Bind(GameObject& root, const AnimationClip& clip) {
  Bound = &clip;
  BoundRoot = &root;
  Targets.clear();
  for (const PartTrack& track : clip.Tracks()) {
    GameObject* g = track.Part.empty() || track.Part == "." ? &root : root.FindChild(track.Part);
    // A part that is not found still gets an empty Ref, so that entry i keeps matching track i and
    // Poses[i].
    Targets.push_back(g ? Ref<Transform>(&g->transform()) : Ref<Transform>());
  }
}

void ClipTargets::Apply(GameObject& root, const AnimationClip& clip, float time) {
  if (Bound != &clip || BoundRoot != &root) Bind(root, clip);
  clip.Sample(time, Poses);
  for (size_t i = 0; i < Targets.size(); ++i) {
    Transform* target = Targets[i].Get();
    if (!target) continue;
    const PartPose& p = Poses[i];
    if (p.Position) target->SetLocalPosition(*p.Position);
    if (p.Rotation) target->SetLocalRotation(*p.Rotation);
    if (p.Scale) target->SetLocalScale(*p.Scale);
    if (p.Alpha)
      if (auto* group = target->gameObject()->GetComponent<CanvasGroup>()) group->Alpha = *p.Alpha;
  }
}

}  // namespace engine
