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
  AudioMixerGroupState(std::string name, float gain) : GroupName(std::move(name)), CurrentGain(gain) {}
  AudioMixerGroupState(const AudioMixerGroupState&) = delete;
  AudioMixerGroupState& operator=(const AudioMixerGroupState&) = delete;

  // Sets the gain (already checked) and reapplies it to every routed voice.
  void SetGain(float gain);

  float Gain() const { return CurrentGain; }
  const std::string& Name() const { return GroupName; }

  // A voice joins when routed here and leaves when rerouted or destroyed, so every member is alive.
  // The voice holds this state meanwhile, so the group outlives its members.
  void Join(AudioVoiceState* voice);
  void Leave(AudioVoiceState* voice);

 private:
  const std::string GroupName;
  float CurrentGain;
  std::vector<AudioVoiceState*> Members;
};

}  // namespace engine
