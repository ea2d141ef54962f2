#pragma once
// A mixer group as content: a JSON file {"type": "AudioMixerGroup", "gain": 0.8} whose file name is
// the group's name. Every source routed to the asset goes through the same group.
#include "engine/assets/Asset.h"
#include "engine/audio/AudioMixerGroup.h"

namespace engine {

class AudioMixerGroupAsset : public Asset {
 public:
  // Linear gain the group starts with; later changes go through Group().SetGain.
  float Gain = AudioMixerGroup::MaxGain;

  template <class V>
  void Fields(V& v) {
    v("gain", Gain);
  }

  // The group, made on first use with the asset's name and `gain`.
  AudioMixerGroup& Group();

 private:
  AudioMixerGroup Mixer;
};

}  // namespace engine
