#include "engine/audio/AudioMixerGroupAsset.h"

namespace engine {

AudioMixerGroup& AudioMixerGroupAsset::Group() {
  if (!group) group = AudioMixerGroup(Name, Gain);
  return group;
}

}  // namespace engine
