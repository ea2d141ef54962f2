/*
 * Tracks the voices routed through a group as raw pointers, so a voice must leave before it is
 * destroyed.
 */
#include "engine/audio/internal/AudioMixerGroupState.h"

#include <algorithm>

#include "engine/audio/internal/AudioVoiceState.h"

namespace engine {

void AudioMixerGroupState::SetGain(float gain) {
  // Stored before the loop, because ApplyGain reads the group's gain back.
  CurrentGain = gain;
  for (AudioVoiceState* voice : Members) voice->ApplyGain();
}

void AudioMixerGroupState::Join(AudioVoiceState* voice) {
  if (std::find(Members.begin(), Members.end(), voice) == Members.end()) Members.push_back(voice);
}

void AudioMixerGroupState::Leave(AudioVoiceState* voice) {
  Members.erase(std::remove(Members.begin(), Members.end(), voice), Members.end());
}

}  // namespace engine
