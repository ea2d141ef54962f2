#pragma once
#include <string>

#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioMixerGroupAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"

namespace quorvel {

// One playable sound of the audio manager, as a designer lists it.
struct Sound {
  std::string Name;  // what Play is called with; compared exactly
  engine::Ref<engine::AudioClipAsset> Clip;
  float Volume = 0.75f;         // 0..1
  float VolumeVariance = 0.1f;  // 0..1, total width of the relative spread of each play's volume
  float Pitch = 1.0f;           // 0.1..3
  float PitchVariance = 0.1f;   // 0..1, total width of the relative spread of each play's pitch
  bool Loop = false;
  // A routing slot kept with the record; playback goes through the manager's group instead.
  engine::Ref<engine::AudioMixerGroupAsset> MixerGroup;
  // The record's own source on the manager's object, made by AudioManager::Init; never in content.
  engine::Ref<engine::AudioSource> Source;

  template <class V>
  void Fields(V& v) {
    v("name", Name);
    v("clip", Clip);
    v("volume", Volume);
    v("volumeVariance", VolumeVariance);
    v("pitch", Pitch);
    v("pitchVariance", PitchVariance);
    v("loop", Loop);
    v("mixerGroup", MixerGroup);
  }
};

}  // namespace quorvel
