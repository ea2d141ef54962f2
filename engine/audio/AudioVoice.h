#pragma once
// One playing slot: a clip with its loop flag, volume, pitch and mixer group, on one device.
// Defaults: no clip, no loop, volume 1, pitch 1, no group. On a None device every operation keeps
// its value and nothing plays (IsPlaying is false).
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"

namespace engine {

class AudioDevice;
class AudioVoiceState;

class AudioVoice {
 public:
  static constexpr float MinVolume = 0.0f;  // linear
  static constexpr float MaxVolume = 1.0f;
  static constexpr float MinPitch = 0.05f;  // playback rate factor; 2 plays an octave up, twice as fast
  static constexpr float MaxPitch = 8.0f;

  // A voice on `device`. When OpenAL gives no more sources it is reported once per device and the
  // voice behaves as on a None device.
  explicit AudioVoice(AudioDevice& device);
  AudioVoice(AudioVoice&&) noexcept;
  AudioVoice& operator=(AudioVoice&&) noexcept;
  AudioVoice(const AudioVoice&) = delete;
  AudioVoice& operator=(const AudioVoice&) = delete;
  ~AudioVoice();

  // Stops the voice and takes `clip` (none clears it). Refuses (false, reported on stderr) a clip
  // loaded on another device; the voice keeps its clip then.
  bool SetClip(const AudioClip& clip);
  const AudioClip& Clip() const;

  // Takes effect at once, also while playing.
  void SetLoop(bool loop);
  bool Loop() const;

  // Linear volume clamped to MIN_VOLUME..MAX_VOLUME; heard at once, also while playing. Refuses
  // (false, unchanged) a non-finite value.
  bool SetVolume(float volume);
  float Volume() const;

  // Pitch clamped to MIN_PITCH..MAX_PITCH; heard at once, also while playing. Refuses (false,
  // unchanged) a non-finite value.
  bool SetPitch(float pitch);
  float Pitch() const;

  // Routes the voice through `group` (the none group: no group). Heard at once.
  void SetMixerGroup(const AudioMixerGroup& group);
  const AudioMixerGroup& MixerGroup() const;

  // Volume × the group's gain: the gain the voice is heard at.
  float EffectiveGain() const;

  // Starts the clip from its beginning with the current gain and pitch; a voice that is already
  // playing restarts. Without a clip nothing plays.
  void Play();
  // Silences the voice; the next Play starts from the beginning.
  void Stop();
  // True from Play until the clip ends (never, when looping) or Stop. Always false on None.
  bool IsPlaying() const;

 private:
  std::unique_ptr<AudioVoiceState> State;
};

}  // namespace engine
