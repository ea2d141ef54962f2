#pragma once
// Internal to engine/audio: a mixer group's gain and the voices routed through it, so that a gain
// change reaches voices that are already playing.
#include <string>
#include <utility>
#include <vector>

namespace engine {

class AudioVoiceState;

class AudioMixerGroupState {
public:
  AudioMixerGroupState(std::string name, float gain) : Name(std::move(name)), Gain(gain) {}
  AudioMixerGroupState(const AudioMixerGroupState&) = delete;
  AudioMixerGroupState& operator=(const AudioMixerGroupState&) = delete;

  // Sets the gain (already checked) and reapplies it to every routed voice.
  void SetGain(float gain);

  // A voice joins on routing and leaves on rerouting or destruction; it keeps this state alive
  // meanwhile, so no member outlives the group.
  void Join(AudioVoiceState* voice);
  void Leave(AudioVoiceState* voice);

  const std::string Name;
  float Gain;

private:
  std::vector<AudioVoiceState*> Members;
};

}  // namespace engine
