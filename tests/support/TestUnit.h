#pragma once
#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "game/units/Unit.h"
#include "tests/support/Fields.h"

namespace testing_support {

// A unit kind that neither moves nor fights: the registry, the bomb and creation see a plain unit.
class TestUnit : public quorvel::Unit {
 public:
  template <class V>
  void Fields(V& v) {
    Unit::Fields(v);
  }
  int SpecificInits = 0;
  // Chooses a target as the kinds do.
  void Aim(Unit* target) { SetCurrentTarget(target); }

 protected:
  void SpecificInit() override { ++SpecificInits; }
  void FightBehaviour() override {}
  void Attack() override {}
};

// Registers the test kind, so that templates holding it can be copied; harmless to repeat.
inline void RegisterTestUnit() { engine::TypeRegistry::Register<TestUnit>("TestUnit"); }

// A live test unit of a side and type at a point, at the roots of the active scene.
inline TestUnit& MakeUnit(quorvel::TEAM team, quorvel::UnitType type = quorvel::UnitType::FIGHTER,
                          glm::vec3 position = glm::vec3(0.0f)) {
  engine::GameObject& object = engine::GameObject::Create("Unit", nullptr);
  object.transform().SetPosition(position);
  auto& unit = object.AddComponent<TestUnit>();
  unit.Team = team;
  SetField(unit, "unitType", type);
  return unit;
}

}  // namespace testing_support
