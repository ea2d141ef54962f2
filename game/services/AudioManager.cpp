#include "game/services/AudioManager.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Random.h"

namespace quorvel {

using engine::PlayerPrefs;
using engine::Random;

namespace {
// The sound switch's preference key; absent counts as on, any value but 0 too.
constexpr const char* SOUND_KEY = "Sound";
}  // namespace

void AudioManager::Awake() {
  SingletonRegister(this);
  if (Instance) Instance->Init();
}

void AudioManager::Start() { IsSoundActivated = PlayerPrefs::GetInt(SOUND_KEY, 1) != 0; }

void AudioManager::Init() {
  for (Sound& s : Sounds) {
    // A record keeps the source it has: creating a duplicate manager runs Init here again, and a
    // second source would leave the first one, perhaps looping, out of reach.
    if (!s.Source) s.Source = &gameObject()->AddComponent<engine::AudioSource>();
    s.Source->SetClip(s.Clip);
    s.Source->SetLoop(s.Loop);
    s.Source->SetOutputMixerGroup(MixerGroup);
    s.Source->PrepareVoice();
  }
}

Sound* AudioManager::Find(const std::string& sound) {
  for (Sound& s : Sounds)
    if (s.Name == sound) return &s;
  return nullptr;
}

void AudioManager::Play(const std::string& sound) {
  if (!IsSoundActivated) return;
  Sound* s = Find(sound);
  if (!s || !s->Source) return;
  const float r1 = Random::Range(-s->VolumeVariance * 0.5f, s->VolumeVariance * 0.5f);
  s->Source->SetVolume(s->Volume * (1.0f + r1));
  const float r2 = Random::Range(-s->PitchVariance * 0.5f, s->PitchVariance * 0.5f);
  s->Source->SetPitch(s->Pitch * (1.0f + r2));
  s->Source->Play();
}

void AudioManager::StopPlaying(const std::string& sound) {
  Sound* s = Find(sound);
  if (s && s->Source) s->Source->Stop();
}

void AudioManager::ActivateSound() {
  PlayerPrefs::SetInt(SOUND_KEY, 1);
  IsSoundActivated = true;
}

void AudioManager::DesactivateSound() {
  PlayerPrefs::SetInt(SOUND_KEY, 0);
  IsSoundActivated = false;
}

}  // namespace quorvel
