/*
 * Creates the mixer group on first request, reading Gain only then.
 */
#include "engine/audio/AudioMixerGroupAsset.h"

namespace engine {

AudioMixerGroup& AudioMixerGroupAsset::Group() {
  if (!Mixer) Mixer = AudioMixerGroup(Name, Gain);
  return Mixer;
}

}  // namespace engine
