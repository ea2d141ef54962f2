#pragma once
#include "game/units/Unit.h"

namespace quorvel {

// A stationary obstacle with health: it never moves, chooses targets or waits out a death delay
// (its Die removes it at once); enemies may choose and strike it like any other unit.
class Wall : public Unit {
 public:
  template <class V>
  void Fields(V& v) {
    Unit::Fields(v);
  }

  void Update() override { UpdateHealthBar(); }

 protected:
  void SpecificInit() override {}
  void FightBehaviour() override {}
  void Attack() override {}
};

}  // namespace quorvel
