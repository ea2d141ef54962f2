#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace quorvel {

// A base for the one player object of a scene that uses the pick-up kit, reachable through
// `instance` once its subclass has called Setup (when, is the subclass's choice). The slot empties
// when the registered player's object is destroyed.
class Player : public engine::Behaviour {
 public:
  static inline engine::Ref<Player> Instance;

 protected:
  Player() = default;

  // Registers this object as the player.
  virtual void Setup();
};

}  // namespace quorvel
