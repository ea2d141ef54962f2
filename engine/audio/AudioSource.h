#pragma once
// Plays a clip from a scene object on the engine's sound output (AudioSystem). The clip, loop flag,
// volume, pitch and output mixer group are designer fields; code may change them at any time, and a
// change is heard at once, also while the source plays. Defaults: no clip, no loop, volume 1, pitch
// 1, no group.
//
// A source plays only while it is active and enabled in a running scene: deactivating or disabling
// it stops it. On a headless engine (no sound output) every value is kept and nothing plays, so
// IsPlaying stays false.
#include <memory>

#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioMixerGroupAsset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioVoice;

class AudioSource : public Behaviour {
 public:
  AudioSource();
  ~AudioSource() override;

  template <class V>
  void Fields(V& v) {
    v("clip", ClipAsset);
    v("loop", Looping);
    v("volume", RequestedVolume);
    v("pitch", RequestedPitch);
    v("outputAudioMixerGroup", OutputAudioMixerGroup);
  }

  Ref<AudioClipAsset> Clip() const { return ClipAsset; }
  // Stops the source and takes `value` (none clears it); the clip it already has changes nothing.
  void SetClip(Ref<AudioClipAsset> value);
  bool Loop() const { return Looping; }
  void SetLoop(bool value);
  // Linear, 0..1: a value outside is clamped, a non-finite one refused (the volume stays).
  float Volume() const;
  void SetVolume(float value);
  // Playback-rate factor, AudioVoice::MIN_PITCH..MAX_PITCH: clamped and refused as the volume.
  float Pitch() const;
  void SetPitch(float value);
  Ref<AudioMixerGroupAsset> OutputMixerGroup() const { return OutputAudioMixerGroup; }
  // None: heard at the source's own volume.
  void SetOutputMixerGroup(Ref<AudioMixerGroupAsset> group);

  // Starts the clip from its beginning with the current volume and pitch; a source that is already
  // playing restarts. Does nothing without a clip, or while the source is not active and enabled.
  void Play();
  // Silences the source; the next Play starts from the beginning.
  void Stop();
  // True from Play until the clip ends (never, when looping) or the source is stopped.
  bool IsPlaying() const;
  // Makes the source's voice on the engine's output now rather than at its first Play, so that a
  // sound first heard in the middle of a battle allocates nothing then. Needs a running engine.
  void PrepareVoice();

  void OnDisable() override;

 private:
  // The voice on the engine's output, made on first play with every current value.
  AudioVoice& Voice();

  Ref<AudioClipAsset> ClipAsset;
  bool Looping = false;
  float RequestedVolume = 1.0f;
  float RequestedPitch = 1.0f;
  Ref<AudioMixerGroupAsset> OutputAudioMixerGroup;
  std::unique_ptr<AudioVoice> OpenVoice;
};

}  // namespace engine
