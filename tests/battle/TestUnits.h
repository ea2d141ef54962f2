#pragma once
#include <string_view>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "game/units/Unit.h"
#include "game/units/UnitInstantiator.h"

namespace battletest {

// A unit kind that neither moves nor fights: the registry, the bomb and creation see a plain unit.
class TestUnit : public quorvel::Unit {
 public:
  template <class V>
  void Fields(V& v) {
    Unit::Fields(v);
  }
  int specificInits = 0;
  // Chooses a target as the kinds do.
  void Aim(Unit* target) { SetCurrentTarget(target); }

 protected:
  void SpecificInit() override { ++specificInits; }
  void FightBehaviour() override {}
  void Attack() override {}
};

// Registers the test kind, so that templates holding it can be copied; harmless to repeat.
inline void RegisterTestUnit() { engine::TypeRegistry::Register<TestUnit>("TestUnit"); }

// Creates units the way the game does: CreateUnit belongs to the drawing input and the level runner.
class Spawner : public quorvel::UnitInstantiator {
 public:
  using UnitInstantiator::CreateUnit;
};

// Sets one designer field of a component by its name in the component's field list, as a scene
// file would.
template <class Value>
struct FieldSetter {
  std::string_view name;
  Value value;
  bool found = false;
  void operator()(const char* field, Value& slot) {
    if (name != field) return;
    slot = value;
    found = true;
  }
  template <class Other>
  void operator()(const char*, Other&) {}
};
template <class C, class Value>
void SetField(C& component, std::string_view name, Value value) {
  FieldSetter<Value> setter{name, value};
  component.Fields(setter);
  if (!setter.found) ADD_FAILURE() << "no field " << name << " of that type";
}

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

}  // namespace battletest
