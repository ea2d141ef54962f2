#pragma once
#include "game/bomb/BombZone.h"

namespace quorvel {

// The bomb's range: tells the bomb which units enter and leave this object's trigger volume.
class BombTrigger : public BombZone {
 public:
  template <class V>
  void Fields(V& v) {
    BombZone::Fields(v);
  }

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace quorvel
