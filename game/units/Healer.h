#pragma once
#include "game/units/Unit.h"

namespace quorvel {

// A declared kind without fighting behaviour or level statistics: no template, card or level uses
// it. Its per-frame step runs the shared unit step only, which never moves it or chooses a target.
class Healer : public Unit {
 public:
  template <class V>
  void Fields(V& v) {
    Unit::Fields(v);
  }

  void Update() override { OnUpdate(); }

 protected:
  void SpecificInit() override {}
  void FightBehaviour() override {}
  // Needs a current target; nothing calls it, since FightBehaviour does nothing.
  void Attack() override;
};

}  // namespace quorvel
