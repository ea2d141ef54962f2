#pragma once
#include "engine/anim/AnimationClipAsset.h"
#include "engine/anim/ClipTargets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;

// Plays one clip on a scene object: each track of the clip moves the object itself (part "" or ".")
// or the descendant at the track's path of names. The pose advances with game time after the
// sequence phase of every frame.
class Animation : public Behaviour {
 public:
  Ref<AnimationClipAsset> Clip;
  // Plays the clip from its start each time the object becomes active (a flight shown again replays).
  bool PlayAutomatically = false;

  template <class V>
  void Fields(V& v) {
    v("clip", Clip);
    v("playAutomatically", PlayAutomatically);
  }

  // Plays from the current time (after Rewind or Stop: from the start).
  void Play();
  // Stops and goes back to the start, without changing the pose.
  void Stop();
  // Back to the start; a playing animation goes on playing from there.
  void Rewind();
  // Puts the object in the clip's pose at `time` now, without playing.
  void Sample(float time);
  bool IsPlaying() const { return Playing; }
  float Time() const { return Elapsed; }

  void OnEnable() override;
  void OnDisable() override;
  // Called by the animation system each frame.
  void Advance(float deltaTime);

 private:
  void Apply(float t);
  float Elapsed = 0.0f;
  bool Playing = false;
  ClipTargets Pose;
};

}  // namespace engine
