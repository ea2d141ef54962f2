/*
 * Forwards a group handle's calls to the state that its copies share, and answers with fixed
 * defaults when there is none.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/internal/AudioMixerGroupState.h"

namespace engine {

AudioMixerGroup::AudioMixerGroup(std::string name, float gain)
    : State(std::make_shared<AudioMixerGroupState>(
          std::move(name), std::isfinite(gain) ? std::clamp(gain, MinGain, MaxGain) : MaxGain)) {}

const std::string& AudioMixerGroup::Name() const {
  static const std::string NO_NAME;
  return State ? State->Name() : NO_NAME;
}

float AudioMixerGroup::Gain() const { return State ? State->Gain() : MaxGain; }

bool AudioMixerGroup::SetGain(float gain) {
  // Finiteness is tested before clamping because std::clamp lets NaN through; 1.5 is accepted and
  // stored as 1.
  if (!State || !std::isfinite(gain)) return false;
  State->SetGain(std::clamp(gain, MinGain, MaxGain));
  return true;
}

}  // namespace engine
