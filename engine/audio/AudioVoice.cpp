/*
 * Checks the values given to a voice and forwards them to its AudioVoiceState, which does the
 * OpenAL work. A moved-from voice has no state: its setters do nothing or return false, and its
 * getters return defaults.
 */
#include "engine/audio/AudioVoice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/internal/AudioVoiceState.h"

namespace engine {

AudioVoice::AudioVoice(AudioDevice& device) : State(std::make_unique<AudioVoiceState>(device.State)) {}
// Moving hands over only the pointer. The state keeps its address, which matters because a mixer
// group's member list points to it.
AudioVoice::AudioVoice(AudioVoice&&) noexcept = default;
AudioVoice& AudioVoice::operator=(AudioVoice&&) noexcept = default;
AudioVoice::~AudioVoice() = default;

bool AudioVoice::SetClip(const AudioClip& clip) { return State && State->SetClip(clip); }

const AudioClip& AudioVoice::Clip() const {
  // Static because the function returns a reference, which must stay valid after the call.
  static const AudioClip NO_CLIP;
  return State ? State->Clip : NO_CLIP;
}

void AudioVoice::SetLoop(bool loop) {
  if (State) State->SetLoop(loop);
}

bool AudioVoice::Loop() const { return State && State->Loop; }

bool AudioVoice::SetVolume(float volume) {
  // NaN would pass through std::clamp unchanged, so it is refused first; a finite 3 is accepted
  // and becomes 1.
  if (!State || !std::isfinite(volume)) return false;
  State->SetVolume(std::clamp(volume, MinVolume, MaxVolume));
  return true;
}

float AudioVoice::Volume() const { return State ? State->Volume : MaxVolume; }

bool AudioVoice::SetPitch(float pitch) {
  if (!State || !std::isfinite(pitch)) return false;
  State->SetPitch(std::clamp(pitch, MinPitch, MaxPitch));
  return true;
}

float AudioVoice::Pitch() const { return State ? State->Pitch : 1.0f; }

void AudioVoice::SetMixerGroup(const AudioMixerGroup& group) {
  if (State) State->SetMixerGroup(group);
}

const AudioMixerGroup& AudioVoice::MixerGroup() const {
  static const AudioMixerGroup NO_GROUP;
  return State ? State->Group : NO_GROUP;
}

// Without a state this is 0, although Volume() then returns 1, since nothing can be heard.
float AudioVoice::EffectiveGain() const { return State ? State->EffectiveGain() : 0.0f; }

void AudioVoice::Play() {
  if (State) State->Play();
}

void AudioVoice::Stop() {
  if (State) State->Stop();
}

bool AudioVoice::IsPlaying() const { return State && State->IsPlaying(); }

}  // namespace engine
