#pragma once
// Internal to engine/audio (includes OpenAL): the OpenAL source behind an AudioVoice.
#include <AL/al.h>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"

namespace engine {

class AudioDeviceState;

class AudioVoiceState {
 public:
  explicit AudioVoiceState(std::shared_ptr<AudioDeviceState> device);
  AudioVoiceState(const AudioVoiceState&) = delete;
  AudioVoiceState& operator=(const AudioVoiceState&) = delete;
  // Leaves the group and deletes the source before the clip's buffer can go.
  ~AudioVoiceState();

  // Values arrive checked and clamped by AudioVoice.
  bool SetClip(const AudioClip& clip);
  void SetLoop(bool loop);
  void SetVolume(float volume);
  void SetPitch(float pitch);
  void SetMixerGroup(const AudioMixerGroup& group);
  void Play();
  void Stop();
  bool IsPlaying() const;

  float EffectiveGain() const;
  // Sends volume × group gain to the source; called again by the group when its gain changes.
  void ApplyGain();

  AudioClip Clip;
  bool Loop = false;
  float Volume = 1.0f;
  float Pitch = 1.0f;
  AudioMixerGroup Group;

 private:
  // True when there is a source and its context is current.
  bool Ready() const;

  std::shared_ptr<AudioDeviceState> Device;
  ALuint Source = 0;  // 0 on a None device or when OpenAL gave none
};

}  // namespace engine
