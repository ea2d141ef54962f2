#pragma once
#include <string>

#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioMixerGroupAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"

namespace quorvel {

// One playable sound of the audio manager, as a designer lists it.
struct Sound {
  std::string name;  // what Play is called with; compared exactly
  engine::Ref<engine::AudioClipAsset> clip;
  float volume = 0.75f;         // 0..1
  float volumeVariance = 0.1f;  // 0..1, total width of the relative spread of each play's volume
  float pitch = 1.0f;           // 0.1..3
  float pitchVariance = 0.1f;   // 0..1, total width of the relative spread of each play's pitch
  bool loop = false;
  // A routing slot kept with the record; playback goes through the manager's group instead.
  engine::Ref<engine::AudioMixerGroupAsset> mixerGroup;
  // The record's own source on the manager's object, made by AudioManager::Init; never in content.
  engine::Ref<engine::AudioSource> source;

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("clip", clip);
    v("volume", volume);
    v("volumeVariance", volumeVariance);
    v("pitch", pitch);
    v("pitchVariance", pitchVariance);
    v("loop", loop);
    v("mixerGroup", mixerGroup);
  }
};

}  // namespace quorvel
