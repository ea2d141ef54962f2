#include "game/progression/UnitsProgressionManager.h"

#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Fields.h"
#include "engine/prefs/PlayerPrefs.h"

namespace quorvel {

using engine::PlayerPrefs;

namespace {
std::string KeyOf(UnitType type) { return std::string(engine::EnumName(type)); }
}  // namespace

void UnitsProgressionManager::Awake() {
  SingletonRegister(this);
  for (UnitType type : {UnitType::FIGHTER, UnitType::GUNNER, UnitType::WALL})
    UnitLevels.try_emplace(type, PlayerPrefs::GetInt(KeyOf(type), 1));
  auto append = [](std::vector<UnitLevel*>& list, const char* folder) {
    for (UnitLevel* level : engine::Resources::LoadAll<UnitLevel>(folder)) list.push_back(level);
  };
  append(FighterLevels, "Units/Fighter/Levels");
  append(GunnerLevels, "Units/Gunner/Levels");
  append(WallLevels, "Units/Wall/Levels");
}

int UnitsProgressionManager::GetUnitLevel(UnitType unitType) const {
  auto it = UnitLevels.find(unitType);
  return it == UnitLevels.end() ? 1 : it->second;
}

int UnitsProgressionManager::GetUnitTier(UnitType unitType) const {
  return GetUnitLevel(unitType) / (NUMBER_OF_LEVELS_PER_TIER + 1);
}

int UnitsProgressionManager::GetUnitCurrentTierStep(UnitType unitType) const {
  return GetUnitLevel(unitType) % (NUMBER_OF_LEVELS_PER_TIER + 1);
}

UnitLevel* UnitsProgressionManager::GetUnitStats(UnitType unitType, int level) const {
  const std::vector<UnitLevel*>* list = nullptr;
  switch (unitType) {
    case UnitType::FIGHTER: list = &FighterLevels; break;
    case UnitType::GUNNER: list = &GunnerLevels; break;
    case UnitType::WALL: list = &WallLevels; break;
    default: return nullptr;
  }
  const std::string name = std::to_string(level);
  for (UnitLevel* asset : *list)
    if (asset->name == name) return asset;
  return nullptr;
}

UnitLevel* UnitsProgressionManager::GetUnitStats(UnitType unitType) const {
  return GetUnitStats(unitType, GetUnitLevel(unitType));
}

void UnitsProgressionManager::LevelUpUnit(UnitType unitType) {
  const int level = GetUnitLevel(unitType) + 1;
  UnitLevels[unitType] = level;
  PlayerPrefs::SetInt(KeyOf(unitType), level);
  PlayerPrefs::Save();
}

}  // namespace quorvel
