#pragma once
#include "game/bomb/BombZone.h"

namespace quorvel {

// A zone at the bomb that takes a wall out of the battle when it enters while its own side holds the
// bomb with more units: the wall does not die, it is removed and destroyed at once. The test runs
// only when a body enters.
class BombUnitKiller : public BombZone {
 public:
  template <class V>
  void Fields(V& v) {
    BombZone::Fields(v);
  }

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace quorvel
