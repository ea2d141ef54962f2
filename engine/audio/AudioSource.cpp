#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {

AudioClip ClipOf(const Ref<AudioClipAsset>& asset) { return asset ? asset->Clip : AudioClip(); }
AudioMixerGroup GroupOf(const Ref<AudioMixerGroupAsset>& asset) { return asset ? asset->Group() : AudioMixerGroup(); }

}  // namespace

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

void AudioSource::SetClip(Ref<AudioClipAsset> value) {
  if (value == clip) return;
  clip = value;
  if (voice) voice->SetClip(ClipOf(clip));
}

void AudioSource::SetLoop(bool value) {
  loop = value;
  if (voice) voice->SetLoop(loop);
}

float AudioSource::Volume() const { return std::clamp(volume, AudioVoice::MinVolume, AudioVoice::MaxVolume); }

void AudioSource::SetVolume(float value) {
  if (!std::isfinite(value)) return;
  volume = std::clamp(value, AudioVoice::MinVolume, AudioVoice::MaxVolume);
  if (voice) voice->SetVolume(volume);
}

float AudioSource::Pitch() const { return std::clamp(pitch, AudioVoice::MinPitch, AudioVoice::MaxPitch); }

void AudioSource::SetPitch(float value) {
  if (!std::isfinite(value)) return;
  pitch = std::clamp(value, AudioVoice::MinPitch, AudioVoice::MaxPitch);
  if (voice) voice->SetPitch(pitch);
}

void AudioSource::SetOutputMixerGroup(Ref<AudioMixerGroupAsset> group) {
  OutputAudioMixerGroup = group;
  if (voice) voice->SetMixerGroup(GroupOf(OutputAudioMixerGroup));
}

AudioVoice& AudioSource::Voice() {
  if (!voice) {
    voice = std::make_unique<AudioVoice>(World::Current().Service<AudioSystem>().Device());
    voice->SetClip(ClipOf(clip));
    voice->SetLoop(loop);
    voice->SetVolume(Volume());
    voice->SetPitch(Pitch());
    voice->SetMixerGroup(GroupOf(OutputAudioMixerGroup));
  }
  return *voice;
}

void AudioSource::PrepareVoice() {
  if (World::HasCurrent()) Voice();
}

void AudioSource::Play() {
  if (!clip || !IsActiveAndEnabled() || !gameObject()->scene() || !World::HasCurrent()) return;
  Voice().Play();
}

void AudioSource::Stop() {
  if (voice) voice->Stop();
}

bool AudioSource::IsPlaying() const { return voice && voice->IsPlaying(); }

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
