/*
 * Drives one OpenAL source on behalf of a voice. Loop, volume, pitch and group are stored whether
 * or not a source exists, and sent on only when Ready() holds. Source 0 marks a silent voice.
 * Changes to volume, group or group gain all end in ApplyGain, so the source gets the combined
 * value.
 */
#include "engine/audio/internal/AudioVoiceState.h"

#include "engine/audio/internal/AudioClipData.h"
#include "engine/audio/internal/AudioDeviceState.h"
#include "engine/audio/internal/AudioMixerGroupState.h"
#include "engine/base/Report.h"

namespace engine {

AudioVoiceState::AudioVoiceState(std::shared_ptr<AudioDeviceState> device) : Device(std::move(device)) {
  if (!Device || !Device->MakeCurrent()) return;
  // Clears any earlier error, so that the check below sees only the result of alGenSources.
  alGetError();
  alGenSources(1, &Source);
  if (alGetError() != AL_NO_ERROR) {
    Source = 0;
    Device->ReportOutOfSources();
    return;
  }
  // Our sounds are heard the same wherever the listener is: no position, no distance attenuation.
  alSourcei(Source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(Source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(Source, AL_ROLLOFF_FACTOR, 0.0f);
}

AudioVoiceState::~AudioVoiceState() {
  // The group holds a raw pointer to this voice and would call ApplyGain on freed memory after the
  // next gain change.
  if (Group.State) Group.State->Leave(this);
  if (Source != 0 && Device->MakeCurrent()) alDeleteSources(1, &Source);
}

// A nonzero Source implies a non-null Device, so the dereference is valid. The call also makes the
// right context current for the AL calls that follow.
bool AudioVoiceState::Ready() const { return Source != 0 && Device->MakeCurrent(); }

bool AudioVoiceState::SetClip(const AudioClip& clip) {
  // Buffers belong to one device, so a clip from another cannot be attached; an empty clip passes
  // and clears the voice.
  if (clip.Data && clip.Data->Device != Device) {
    ReportLine() << "audio: clip refused by a voice: " << clip.Path() << " was loaded on another audio device";
    return false;
  }
  if (Ready()) {
    // OpenAL refuses to change the buffer of a playing or paused source, so it is stopped first.
    alSourceStop(Source);
    alSourcei(Source, AL_BUFFER, clip.Data ? static_cast<ALint>(clip.Data->Buffer) : 0);
  }
  // Assigned after the source lets go of the old buffer, which may be freed with it.
  Clip = clip;
  return true;
}

void AudioVoiceState::SetLoop(bool loop) {
  Loop = loop;
  if (Ready()) alSourcei(Source, AL_LOOPING, Loop ? AL_TRUE : AL_FALSE);
}

void AudioVoiceState::SetVolume(float volume) {
  Volume = volume;
  ApplyGain();
}

void AudioVoiceState::SetPitch(float pitch) {
  Pitch = pitch;
  if (Ready()) alSourcef(Source, AL_PITCH, Pitch);
}

void AudioVoiceState::SetMixerGroup(const AudioMixerGroup& group) {
  if (Group == group) return;
  // Leaves before the assignment below, which replaces the pointer to the old group and may free
  // it.
  if (Group.State) Group.State->Leave(this);
  Group = group;
  if (Group.State) Group.State->Join(this);
  ApplyGain();
}

// A volume of 0.5 in a group at 0.8 gives 0.4; with no group the factor is 1.
float AudioVoiceState::EffectiveGain() const { return Volume * Group.Gain(); }

void AudioVoiceState::ApplyGain() {
  if (Ready()) alSourcef(Source, AL_GAIN, EffectiveGain());
}

void AudioVoiceState::Play() {
  if (!Clip || !Ready()) return;
  // Gain, pitch and loop go to the source for every play, before it starts.
  alSourcef(Source, AL_GAIN, EffectiveGain());
  alSourcef(Source, AL_PITCH, Pitch);
  alSourcei(Source, AL_LOOPING, Loop ? AL_TRUE : AL_FALSE);
  // On a source that is already playing, OpenAL restarts from the beginning.
  alSourcePlay(Source);
}

void AudioVoiceState::Stop() {
  if (Ready()) alSourceStop(Source);
}

bool AudioVoiceState::IsPlaying() const {
  if (!Ready()) return false;
  // Preset so that a failed query reads as not playing.
  ALint state = AL_STOPPED;
  alGetSourcei(Source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

}  // namespace engine
