#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/units/UnitInstantiator.h"

namespace quorvel {

// Turns the player's finger strokes into units. While a finger is down on the battlefield (not over
// the user interface), a unit type is chosen and the level runs, each frame it looks at what lies
// under the finger and, at most once per spawn delay, draws a unit of the chosen type there. The
// units of the current stroke are remembered, so a finger resting on the unit it has just drawn does
// not pile more onto it.
class PlayerUnitInstantiator : public UnitInstantiator {
 public:
  template <class V>
  void Fields(V& v) {
    UnitInstantiator::Fields(v);
  }

  void Update() override;

 private:
  // One try at drawing under the finger; false when what lies under it may not be drawn on at all.
  bool TryDrawUnit();

  std::vector<engine::Ref<engine::GameObject>> LatestInstances;
};

}  // namespace quorvel
