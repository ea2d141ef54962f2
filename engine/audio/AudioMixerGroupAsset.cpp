/*
 * Builds the asset's group on first request and returns that same group afterwards.
 */
#include "engine/audio/AudioMixerGroupAsset.h"

namespace engine {

AudioMixerGroup& AudioMixerGroupAsset::Group() {
  if (!group) group = AudioMixerGroup(name, gain);
  return group;
}

}  // namespace engine
