#pragma once
// A named gain that voices are routed through: a voice is heard at its volume × its group's gain.
// A group is a handle: copies are the same group, and changing the gain through any of them changes
// it at once for every voice routed to it, playing or not.
#include <memory>
#include <string>

namespace engine {

class AudioMixerGroupState;

class AudioMixerGroup {
 public:
  static constexpr float MinGain = 0.0f;  // linear
  static constexpr float MaxGain = 1.0f;

  // The none group: a voice routed to it is heard at its own volume.
  AudioMixerGroup() = default;
  // `gain` is linear, clamped to MIN_GAIN..MAX_GAIN; a non-finite gain is taken as MAX_GAIN.
  explicit AudioMixerGroup(std::string name, float gain = MaxGain);

  // False for the none group.
  explicit operator bool() const { return State != nullptr; }

  // Empty for none.
  const std::string& Name() const;
  // Linear gain; 1 for none.
  float Gain() const;
  // Sets the linear gain, clamped to MIN_GAIN..MAX_GAIN. Refuses (false, gain unchanged) a
  // non-finite value, and the none group.
  bool SetGain(float gain);

  bool operator==(const AudioMixerGroup& other) const { return State == other.State; }

 private:
  friend class AudioVoiceState;
  std::shared_ptr<AudioMixerGroupState> State;
};

}  // namespace engine
