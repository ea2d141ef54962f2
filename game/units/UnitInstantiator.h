#pragma once
#include <glm/vec3.hpp>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/GameTypes.h"

namespace quorvel {

class Unit;

// Turns a template into a live unit: pays a player unit's energy, snaps the point onto the
// navigation mesh, copies the template under UnitsHolder, registers the unit, tells the other side
// and initialises it.
class UnitInstantiator : public engine::Behaviour {
 public:
  template <class V>
  void Fields(V& v) {
    v("DelayBetweenUnitSpawns", DelayBetweenUnitSpawns);
    v("UnitsHolder", UnitsHolder);
  }

 protected:
  // `tier` carries a unit level (the level table's), or none for the player's current level.
  Unit* CreateUnit(glm::vec3 position, TEAM team, engine::GameObject* UnitTemplate,
                   std::optional<int> tier = std::nullopt);

  float LastUnitInstantiationTime = -1;
  float DelayBetweenUnitSpawns = 0.1f;
  engine::Ref<engine::Transform> UnitsHolder;
};

}  // namespace quorvel
