#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioMixerGroupAsset.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"
#include "game/services/Sound.h"

namespace quorvel {

// Plays the game's short sound effects by name and carries the sound switch, stored under "Sound".
// Every sound record gets its own source on the manager's object when the manager is created; each
// play spreads the record's volume and pitch a little at random so repeats do not sound the same.
class AudioManager : public Singleton<AudioManager> {
 public:
  engine::Ref<engine::AudioMixerGroupAsset> MixerGroup;  // output of every source the manager makes
  std::vector<Sound> Sounds;                             // in search order
  // The switch; false until the manager's first frame, when the stored value is read.
  bool IsSoundActivated = false;

  template <class V>
  void Fields(V& v) {
    v("mixerGroup", MixerGroup);
    v("sounds", Sounds);
  }

  void Awake() override;
  void Start() override;

  // Gives every record a source on this object with its clip, loop flag and the manager's group.
  void Init();
  // Plays the first record named `sound`, restarting its source, while the switch is on.
  void Play(const std::string& sound);
  // Stores 1 under "Sound" and turns the switch on.
  void ActivateSound();
  // Stores 0 under "Sound" and turns the switch off; sounds already playing go on.
  void DesactivateSound();

 private:
  Sound* Find(const std::string& sound);
  // Stops the first record named `sound`, whatever the switch.
  void StopPlaying(const std::string& sound);
};

}  // namespace quorvel
