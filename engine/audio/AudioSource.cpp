/*
 * Keeps a scene object's sound settings and passes them to a voice that is made only when needed.
 * Each setter stores its value and forwards it if the voice exists, while Voice() copies every
 * stored value into a new one, so settings may be changed before or after the first play. Stopping
 * and querying never create a voice.
 */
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

// Defined here, where AudioVoice is a complete type, as the unique_ptr member needs for deletion.
AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

void AudioSource::SetClip(Ref<AudioClipAsset> value) {
  // Setting the same clip again must not reach the voice, whose SetClip would stop the sound.
  if (value == ClipAsset) return;
  ClipAsset = value;
  if (OpenVoice) OpenVoice->SetClip(ClipOf(ClipAsset));
}

void AudioSource::SetLoop(bool value) {
  Looping = value;
  if (OpenVoice) OpenVoice->SetLoop(Looping);
}

// Clamped on reading as well, because Fields exposes RequestedVolume without going through
// SetVolume: a stored 1.8 reads as 1.
float AudioSource::Volume() const { return std::clamp(RequestedVolume, AudioVoice::MinVolume, AudioVoice::MaxVolume); }

void AudioSource::SetVolume(float value) {
  if (!std::isfinite(value)) return;
  RequestedVolume = std::clamp(value, AudioVoice::MinVolume, AudioVoice::MaxVolume);
  if (OpenVoice) OpenVoice->SetVolume(RequestedVolume);
}

float AudioSource::Pitch() const { return std::clamp(RequestedPitch, AudioVoice::MinPitch, AudioVoice::MaxPitch); }

void AudioSource::SetPitch(float value) {
  if (!std::isfinite(value)) return;
  RequestedPitch = std::clamp(value, AudioVoice::MinPitch, AudioVoice::MaxPitch);
  if (OpenVoice) OpenVoice->SetPitch(RequestedPitch);
}

void AudioSource::SetOutputMixerGroup(Ref<AudioMixerGroupAsset> group) {
  OutputAudioMixerGroup = group;
  if (OpenVoice) OpenVoice->SetMixerGroup(GroupOf(OutputAudioMixerGroup));
}

AudioVoice& AudioSource::Voice() {
  if (!OpenVoice) {
    // Asking for the device opens the engine's output if nothing has done so yet, so a current
    // world is required here.
    OpenVoice = std::make_unique<AudioVoice>(World::Current().Service<AudioSystem>().Device());
    OpenVoice->SetClip(ClipOf(ClipAsset));
    OpenVoice->SetLoop(Looping);
    OpenVoice->SetVolume(Volume());
    OpenVoice->SetPitch(Pitch());
    OpenVoice->SetMixerGroup(GroupOf(OutputAudioMixerGroup));
  }
  return *OpenVoice;
}

void AudioSource::PrepareVoice() {
  if (World::HasCurrent()) Voice();
}

void AudioSource::Play() {
  // The world is checked before Voice(), which relies on World::Current().
  if (!ClipAsset || !IsActiveAndEnabled() || !gameObject()->scene() || !World::HasCurrent()) return;
  Voice().Play();
}

void AudioSource::Stop() {
  if (OpenVoice) OpenVoice->Stop();
}

bool AudioSource::IsPlaying() const { return OpenVoice && OpenVoice->IsPlaying(); }

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
