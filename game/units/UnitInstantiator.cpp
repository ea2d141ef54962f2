#include "game/units/UnitInstantiator.h"

#include "engine/assets/Instantiate.h"
#include "game/units/EnergyManager.h"
#include "game/units/NavMeshUtils.h"
#include "game/units/Unit.h"
#include "game/units/UnitsManager.h"

namespace quorvel {

namespace {

// How far a requested point may lie from the navigation mesh and still be moved onto it.
constexpr float NAV_MESH_SNAP_DISTANCE = 50.0f;

void RaiseChangeFocus(const std::vector<engine::Ref<Unit>>& enemies) {
  Unit::RaiseOnEach(enemies, &Unit::OnUnitInstantiatedChangeFocus, [](engine::Event<>& e) { e.Invoke(); });
}

}  // namespace

Unit* UnitInstantiator::CreateUnit(glm::vec3 position, TEAM team, engine::GameObject* UnitTemplate,
                                   std::optional<int> tier) {
  if (!UnitTemplate) return nullptr;
  const Unit* templateUnit = UnitTemplate->GetComponent<Unit>();
  UnitsManager* registry = UnitsManager::Instance.Get();
  // A template without a unit, or no registry to hold the unit, makes no unit.
  if (!templateUnit || !registry) return nullptr;
  EnergyManager* energy = EnergyManager::Instance.Get();
  if (team != TEAM::AI && (!energy || energy->CurrentEnergy < templateUnit->EnergyCost())) return nullptr;

  position = NavMeshUtils::FindClosestNavMeshPoint(position, NAV_MESH_SNAP_DISTANCE);
  engine::GameObject& copy =
      engine::Instantiate(*UnitTemplate, position, UnitTemplate->transform().Rotation(), UnitsHolder.Get());
  Unit* unit = copy.GetComponent<Unit>();
  unit->Team = team;
  unit->SetupEvents();
  registry->AddUnit(unit);
  if (team == TEAM::PLAYER) {
    RaiseChangeFocus(registry->AIUnits());
    energy->CurrentEnergy -= unit->EnergyCost();
  } else {
    RaiseChangeFocus(registry->PlayerUnits());
  }
  unit->InitUnit(tier);
  return unit;
}

}  // namespace quorvel
