#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace quorvel {

class Bomb;

// A trigger volume that belongs to the bomb and tells it, or asks it, about the units that touch
// the volume. Only a collider on the object that carries the unit counts.
class BombZone : public engine::Behaviour {
 public:
  template <class V>
  void Fields(V& v) {
    v("bomb", LevelBomb);
  }

  // Without a bomb set, takes the first one on this object or its ancestors.
  void Start() override;

 protected:
  engine::Ref<Bomb> LevelBomb;
};

}  // namespace quorvel
