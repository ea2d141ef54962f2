#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "game/core/GameTypes.h"

namespace quorvel {

// A pick-up item worth an amount of one resource. Whatever collects it (AbstractPlayerTrigger) adds
// the amount to the inventory, plays its sound and destroys its object. The item also carries the
// collider that is touched.
class Collectible : public engine::Behaviour {
 public:
  template <class V>
  void Fields(V& v) {
    v("value", Value);
    v("resourceType", Resource);
    v("soundName", SoundName);
  }

  int value() const { return Value; }
  ResourceType resourceType() const { return Resource; }

  // Plays the item's sound through the audio manager; nothing when it has none or there is no
  // audio manager.
  void PlaySound();

 private:
  int Value = 0;
  ResourceType Resource = ResourceType::GOLD;
  std::string SoundName;  // empty: the item is collected silently
};

}  // namespace quorvel
