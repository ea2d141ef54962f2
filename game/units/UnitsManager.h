#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/core/GameTypes.h"
#include "game/core/Singleton.h"

namespace quorvel {

class Bomb;
class Unit;

// The registry of the battle: unit templates of both sides, card pictures, the template chosen for
// drawing, the live units of each side and the bomb.
class UnitsManager : public Singleton<UnitsManager> {
 public:
  std::vector<engine::Ref<engine::GameObject>> PLAYER_UNIT_TEMPLATES;
  std::vector<engine::Ref<engine::GameObject>> ENEMY_UNIT_TEMPLATES;
  std::vector<engine::Ref<engine::Sprite>> UNIT_SPRITES;
  engine::Ref<engine::GameObject> SelectedTemplate;

  template <class V>
  void Fields(V& v) {
    v("PLAYER_UNIT_TEMPLATES", PLAYER_UNIT_TEMPLATES);
    v("ENEMY_UNIT_TEMPLATES", ENEMY_UNIT_TEMPLATES);
    v("UNIT_SPRITES", UNIT_SPRITES);
    v("Bomb", bomb);
  }

  // Refuses templates that carry no Unit: the game does not start on a unit that cannot fight.
  void Awake() override;

  // Live units in order of creation (references; dead units are never here).
  const std::vector<engine::Ref<Unit>>& PlayerUnits() const { return playerUnits; }
  const std::vector<engine::Ref<Unit>>& AIUnits() const { return aiUnits; }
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

 private:
  std::vector<engine::Ref<Unit>> playerUnits;
  std::vector<engine::Ref<Unit>> aiUnits;
  engine::Ref<Bomb> bomb;
};

}  // namespace quorvel
