#pragma once
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipTargets.h"
#include "engine/assets/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace engine {

class Animator;
class Transform;

// A clip file (".clip", JSON) as an asset.
class AnimationClipAsset : public Asset {
 public:
  AnimationClip clip;
};

// Plays one clip on a scene object: each track of the clip moves the object itself (part "" or ".")
// or the descendant at the track's path of names. The pose advances with game time after the
// sequence phase of every frame.
class Animation : public Behaviour {
 public:
  Ref<AnimationClipAsset> clip;
  // Plays the clip from its start each time the object becomes active (a flight shown again replays).
  bool playAutomatically = false;

  template <class V>
  void Fields(V& v) {
    v("clip", clip);
    v("playAutomatically", playAutomatically);
  }

  // Plays from the current time (after Rewind or Stop: from the start).
  void Play();
  // Stops and goes back to the start, without changing the pose.
  void Stop();
  // Back to the start; a playing animation goes on playing from there.
  void Rewind();
  // Puts the object in the clip's pose at `time` now, without playing.
  void Sample(float time);
  bool IsPlaying() const { return playing; }
  float Time() const { return time; }

  void OnEnable() override;
  void OnDisable() override;
  // Called by the animation system each frame.
  void Advance(float deltaTime);

 private:
  void Apply(float t);
  float time = 0.0f;
  bool playing = false;
  ClipTargets pose;
};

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
  std::vector<Animation*> animations;
  std::vector<Animator*> animators;
};

}  // namespace engine
