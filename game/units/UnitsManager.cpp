/*
 * Keeps each side's list of units and answers lookups over templates, card pictures and ready
 * units. Units enter through AddUnit and leave through RemoveUnit or RemoveAllUnits; these mark
 * the ready lists stale, and ReadyUnits makes them again when next asked. A unit's Team picks its
 * list on every call, so it must be set before AddUnit and stay the same while the unit is listed.
 */
#include "game/units/UnitsManager.h"

#include "engine/assets/ContentError.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "engine/runtime/Engine.h"
#include "game/bomb/Bomb.h"
#include "game/progression/UnitsProgressionManager.h"
#include "game/units/Unit.h"

namespace quorvel {

void UnitsManager::Awake() {
  SingletonRegister(this);
  // Stops at the first bad entry and names its list and index, for example
  // ENEMY_UNIT_TEMPLATES[2].
  for (const auto* list : {&PlayerUnitTemplates, &EnemyUnitTemplates})
    for (size_t i = 0; i < list->size(); ++i) {
      const engine::GameObject* entry = (*list)[i].Get();
      if (!entry || !entry->GetComponent<Unit>())
        throw engine::ContentError(
            entry ? entry->Name : std::string("(none)"),
            std::string(list == &PlayerUnitTemplates ? "PLAYER_UNIT_TEMPLATES" : "ENEMY_UNIT_TEMPLATES") + "[" +
                std::to_string(i) + "]",
            "a unit template must carry a Unit");
    }
}

namespace {

using UnitList = std::vector<engine::Ref<Unit>>;

bool Holds(const UnitList& list, const Unit* unit) { return std::find(list.begin(), list.end(), unit) != list.end(); }

// "fighter", "gunner", "healer" or "wall": the part of a card picture's name that names its type.
std::string LowerCaseName(UnitType unitType) {
  std::string name(engine::EnumName(unitType));
  // The cast to unsigned char is needed because std::tolower is undefined for negative char
  // values.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

Bomb* UnitsManager::GetBomb() const { return LevelBomb.Get(); }

bool UnitsManager::ContainsUnit(const Unit* unit) const {
  if (!unit) return false;
  return Holds(unit->Team == TEAM::PLAYER ? PlayerArmy : AiUnits, unit);
}

void UnitsManager::AddUnit(Unit* unit) {
  if (!unit) return;
  (unit->Team == TEAM::PLAYER ? PlayerArmy : AiUnits).push_back(unit);
  ReadyStale = true;
  ++Added;
}

void UnitsManager::RemoveUnit(Unit* unit) {
  if (!unit) return;
  // A pending attack or projectile flight of the unit ends here.
  unit->StopAllSequences();
  UnitList& own = unit->Team == TEAM::PLAYER ? PlayerArmy : AiUnits;
  const UnitList& other = unit->Team == TEAM::PLAYER ? AiUnits : PlayerArmy;
  // The unit leaves its list, and the ready lists go stale, before the other side hears of it: a
  // listener that picks a new target through ReadyUnits then cannot get this unit again.
  std::erase(own, engine::Ref<Unit>(unit));
  ReadyStale = true;
  Unit::RaiseOnEach(other, &Unit::OnUnitKilledCheckTargetStatus, [unit](engine::Event<Unit*>& e) { e.Invoke(unit); });
  if (LevelBomb) LevelBomb->RemoveUnit(unit);
}

void UnitsManager::SelectUnit(UnitType unitType, TEAM team) { SelectedTemplate = FindUnitTemplate(unitType, team); }

engine::GameObject* UnitsManager::FindUnitTemplate(UnitType unitType, TEAM team) const {
  // Empty entries are passed over and the first template of the type wins; null means the side has
  // none.
  for (const engine::Ref<engine::GameObject>& entry : team == TEAM::PLAYER ? PlayerUnitTemplates : EnemyUnitTemplates) {
    if (!entry) continue;
    if (const Unit* unit = entry->GetComponent<Unit>(); unit && unit->unitType() == unitType) return entry.Get();
  }
  return nullptr;
}

engine::Sprite* UnitsManager::FindUnitSprite(UnitType unitType) const {
  if (!UnitsProgressionManager::Instance) return nullptr;
  const std::string type = LowerCaseName(unitType);
  // Tiers are shown to the player from 1 to 4.
  const std::string tier = std::to_string(UnitsProgressionManager::Instance->GetUnitTier(unitType) + 1);
  // Both parts may stand anywhere in the name, and the first match is taken. A fighter of tier 0
  // looks for "fighter" and "1", so the type must be in lower case in the picture's name.
  for (const engine::Ref<engine::Sprite>& sprite : UnitSprites)
    if (sprite && sprite->Name.find(type) != std::string::npos && sprite->Name.find(tier) != std::string::npos)
      return sprite.Get();
  return nullptr;
}

// Raises no kill events itself, unlike RemoveUnit, since both sides go together.
void UnitsManager::RemoveAllUnits() {
  for (UnitList* list : {&PlayerArmy, &AiUnits}) {
    for (const engine::Ref<Unit>& unit : *list)
      if (unit) engine::Destroy(unit->gameObject());
    list->clear();
  }
  ReadyStale = true;
}

std::span<const ReadyUnit> UnitsManager::ReadyUnits(TEAM side) {
  if (ReadyStale) {
    // One flag covers both sides, so both lists are made again whichever side was asked for.
    for (auto [list, ready] : {std::pair{&PlayerArmy, &ReadyPlayers}, std::pair{&AiUnits, &ReadyComputers}}) {
      ready->clear();
      // Reserving the army list's capacity, not its size, means a later rebuild allocates only
      // after the army's own storage has grown.
      ready->reserve(list->capacity());
      for (const engine::Ref<Unit>& entry : *list)
        if (Unit* unit = entry.Get(); unit && unit->Initialized()) ready->push_back({&unit->transform(), unit});
    }
    ReadyStale = false;
  }
  return side == TEAM::PLAYER ? ReadyPlayers : ReadyComputers;
}

void UnitsManager::Reinit() {
  SelectedTemplate = nullptr;
  RemoveAllUnits();
  if (LevelBomb) LevelBomb->Reinit();
}

}  // namespace quorvel
