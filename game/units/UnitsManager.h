#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/core/GameTypes.h"
#include "game/core/Singleton.h"

namespace quorvel {

class Bomb;
class Unit;

// A ready unit as the target search reads it: where it stands and who it is.
struct ReadyUnit {
  const engine::Transform* Place = nullptr;
  Unit* Who = nullptr;
};

// The registry of the battle: unit templates of both sides, card pictures, the template chosen for
// drawing, the live units of each side and the bomb.
class UnitsManager : public Singleton<UnitsManager> {
 public:
  std::vector<engine::Ref<engine::GameObject>> PlayerUnitTemplates;
  std::vector<engine::Ref<engine::GameObject>> EnemyUnitTemplates;
  std::vector<engine::Ref<engine::Sprite>> UnitSprites;
  engine::Ref<engine::GameObject> SelectedTemplate;

  template <class V>
  void Fields(V& v) {
    v("PLAYER_UNIT_TEMPLATES", PlayerUnitTemplates);
    v("ENEMY_UNIT_TEMPLATES", EnemyUnitTemplates);
    v("UNIT_SPRITES", UnitSprites);
    v("Bomb", LevelBomb);
  }

  // Refuses templates that carry no Unit: the game does not start on a unit that cannot fight.
  void Awake() override;

  // Live units in order of creation (references; dead units are never here).
  const std::vector<engine::Ref<Unit>>& PlayerUnits() const { return PlayerArmy; }
  const std::vector<engine::Ref<Unit>>& AIUnits() const { return AiUnits; }
  Bomb* GetBomb() const;

  bool ContainsUnit(const Unit* unit) const;
  // Adds a new unit to the list of its side (the creator calls it).
  void AddUnit(Unit* unit);
  void RemoveUnit(Unit* unit);
  void SelectUnit(UnitType unitType, TEAM team);
  engine::GameObject* FindUnitTemplate(UnitType unitType, TEAM team) const;
  engine::Sprite* FindUnitSprite(UnitType unitType) const;
  void RemoveAllUnits();
  void Reinit();

  // The live, ready units of a side's list, in its order: the target search walks these instead
  // of resolving every unit's reference and reading the unit, its scene object and its transform.
  // Made again on the first call after the lists or a listed unit's readiness changed, or a unit
  // went; valid until the next change.
  std::span<const ReadyUnit> ReadyUnits(TEAM side);
  // A unit became ready or is being freed: the ready lists are made again before their next use.
  void UnitsChanged() { ReadyStale = true; }
  // Units added to either list since this manager was made: a watcher of new units looks at the
  // lists again only when it has moved.
  std::uint64_t UnitsAdded() const { return Added; }

 private:
  std::vector<engine::Ref<Unit>> PlayerArmy;
  std::vector<engine::Ref<Unit>> AiUnits;
  engine::Ref<Bomb> LevelBomb;
  std::vector<ReadyUnit> ReadyPlayers;
  std::vector<ReadyUnit> ReadyComputers;
  bool ReadyStale = true;
  std::uint64_t Added = 0;
};

}  // namespace quorvel
