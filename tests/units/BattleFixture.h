#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/Renderer.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefStore.h"
#include "game/bomb/Bomb.h"
#include "game/core/GameRegistration.h"
#include "game/progression/UnitsProgressionManager.h"
#include "game/units/EnergyManager.h"
#include "game/units/Unit.h"
#include "game/units/UnitInstantiator.h"
#include "game/units/UnitsManager.h"
#include "tests/support/EngineFixture.h"

namespace unittest {

// Sets one designer field of a component through its field list, as a content file would.
template <class T>
struct FieldSetter {
  std::string_view name;
  T value;
  bool found = false;
  void operator()(const char* field, T& slot) {
    if (name == field) {
      slot = value;
      found = true;
    }
  }
  template <class U>
  void operator()(const char*, U&) {}
};
template <class C, class T>
void SetField(C& component, std::string_view name, T value) {
  FieldSetter<T> setter{name, value};
  component.Fields(setter);
  ASSERT_TRUE(setter.found) << "no field " << name;
}

// Reads one designer field of a component through its field list.
template <class T>
struct FieldGetter {
  std::string_view name;
  T value{};
  bool found = false;
  void operator()(const char* field, T& slot) {
    if (name == field) {
      value = slot;
      found = true;
    }
  }
  template <class U>
  void operator()(const char*, U&) {}
};
template <class T, class C>
T GetField(C& component, std::string_view name) {
  FieldGetter<T> getter{name};
  component.Fields(getter);
  EXPECT_TRUE(getter.found) << "no field " << name;
  return getter.value;
}

// Creates units the way the game does; CreateUnit is for the level runner and the drawing input.
class Spawner : public quorvel::UnitInstantiator {
 public:
  using UnitInstantiator::CreateUnit;
};

// A battle without arena: the managers a unit talks to, the bomb at the origin between finish lines
// at z = -40 and z = 40, and the real unit templates and level records. With no navigation mesh the
// units stand where they are put, which is what targeting and damage need.
class Battle : public testing_support::EngineTest {
 protected:
  Battle() {
    quorvel::RegisterGameTypes();
    engine->Service<engine::PreferenceService>().Use(engine::PrefStore::Open(prefsFolder.Path()));
    using engine::GameObject;
    progression = &GameObject::Create("Progression").AddComponent<quorvel::UnitsProgressionManager>();
    energy = &GameObject::Create("Energy").AddComponent<quorvel::EnergyManager>();
    GameObject& playerLine = GameObject::Create("PlayerFinishLine");
    playerLine.transform().SetPosition({0, 0, -40});
    GameObject& enemyLine = GameObject::Create("EnemyFinishLine");
    enemyLine.transform().SetPosition({0, 0, 40});
    GameObject& bombObject = GameObject::Create("Bomb");
    bombObject.SetActive(false);
    bomb = &bombObject.AddComponent<quorvel::Bomb>();
    SetField(*bomb, "PlayerFinishLine", engine::Ref<engine::Transform>(&playerLine.transform()));
    SetField(*bomb, "EnemyFinishLine", engine::Ref<engine::Transform>(&enemyLine.transform()));
    // The bomb stays put in these tests unless a test moves it: the units' rules read where it is.
    SetField(*bomb, "MoveSpeed", 0.0f);
    bombObject.SetActive(true);
    GameObject& unitsObject = GameObject::Create("Units");
    unitsObject.SetActive(false);
    units = &unitsObject.AddComponent<quorvel::UnitsManager>();
    SetField(*units, "Bomb", engine::Ref<quorvel::Bomb>(bomb));
    unitsObject.SetActive(true);
    spawner = &GameObject::Create("Spawner").AddComponent<Spawner>();
    energy->CurrentEnergy = energy->MaxEnergy();
  }

  // Walkable ground: a plane of `width` (x) by `length` (z) centred on `centre`, built into the
  // navigation mesh at once.
  void Ground(glm::vec3 centre = {0, 0, 0}, float width = 30, float length = 90) {
    engine::GameObject& arena = engine::GameObject::Create("Ground");
    arena.transform().SetPosition(centre);
    arena.transform().SetLocalScale({width / 10, 1, length / 10});
    arena.AddComponent<engine::MeshRenderer>().mesh = "Plane";
    ASSERT_TRUE(arena.AddComponent<engine::NavMeshSurface>().BuildNavMesh());
  }

  engine::GameObject& Template(const std::string& name) {
    return engine->Service<engine::AssetDatabase>().LoadTemplate("Units/Templates/" + name + ".json");
  }

  // A unit of the template at `position`; `level` absent: the player's level of the type.
  template <class T = quorvel::Unit>
  T& Spawn(const std::string& templateName, quorvel::TEAM team, glm::vec3 position,
           std::optional<int> level = std::nullopt) {
    energy->CurrentEnergy = energy->MaxEnergy();
    quorvel::Unit* unit = spawner->CreateUnit(position, team, &Template(templateName), level);
    EXPECT_NE(unit, nullptr) << templateName;
    T* typed = dynamic_cast<T*>(unit);
    EXPECT_NE(typed, nullptr) << templateName;
    return *typed;
  }
  quorvel::Unit& Player(const std::string& kind, glm::vec3 position, std::optional<int> level = std::nullopt) {
    return Spawn("Player" + kind, quorvel::TEAM::PLAYER, position, level);
  }
  quorvel::Unit& Enemy(const std::string& kind, glm::vec3 position, std::optional<int> level = 1) {
    return Spawn("Enemy" + kind, quorvel::TEAM::AI, position, level);
  }

  // The animator of the unit's visible tier.
  static engine::Animator& AnimatorOf(const quorvel::Unit& unit) {
    engine::Animator* animator = unit.gameObject()->GetComponentInChildren<engine::Animator>();
    EXPECT_NE(animator, nullptr);
    return *animator;
  }
  static float Velocity(const quorvel::Unit& unit) { return AnimatorOf(unit).GetFloat("Velocity"); }

  // Enough time for a computer unit to become ready.
  void UntilReady() { Seconds(1.3); }

  testing_support::TempDir prefsFolder;
  quorvel::UnitsProgressionManager* progression = nullptr;
  quorvel::EnergyManager* energy = nullptr;
  quorvel::Bomb* bomb = nullptr;
  quorvel::UnitsManager* units = nullptr;
  Spawner* spawner = nullptr;
};

}  // namespace unittest
