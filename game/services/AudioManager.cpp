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
  if (instance) instance->Init();
}

void AudioManager::Start() { isSoundActivated = PlayerPrefs::GetInt(SOUND_KEY, 1) != 0; }

void AudioManager::Init() {
  for (Sound& s : sounds) {
    // A record keeps the source it has: creating a duplicate manager runs Init here again, and a
    // second source would leave the first one, perhaps looping, out of reach.
    if (!s.source) s.source = &gameObject()->AddComponent<engine::AudioSource>();
    s.source->SetClip(s.clip);
    s.source->SetLoop(s.loop);
    s.source->SetOutputMixerGroup(mixerGroup);
    s.source->PrepareVoice();
  }
}

Sound* AudioManager::Find(const std::string& sound) {
  for (Sound& s : sounds)
    if (s.name == sound) return &s;
  return nullptr;
}

void AudioManager::Play(const std::string& sound) {
  if (!isSoundActivated) return;
  Sound* s = Find(sound);
  if (!s || !s->source) return;
  const float r1 = Random::Range(-s->volumeVariance * 0.5f, s->volumeVariance * 0.5f);
  s->source->SetVolume(s->volume * (1.0f + r1));
  const float r2 = Random::Range(-s->pitchVariance * 0.5f, s->pitchVariance * 0.5f);
  s->source->SetPitch(s->pitch * (1.0f + r2));
  s->source->Play();
}

void AudioManager::StopPlaying(const std::string& sound) {
  Sound* s = Find(sound);
  if (s && s->source) s->source->Stop();
}

void AudioManager::ActivateSound() {
  PlayerPrefs::SetInt(SOUND_KEY, 1);
  isSoundActivated = true;
}

void AudioManager::DesactivateSound() {
  PlayerPrefs::SetInt(SOUND_KEY, 0);
  isSoundActivated = false;
}

}  // namespace quorvel
