#include "game/progression/UnitsProgressionManager.h"

#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/Fields.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/levels/LevelManager.h"

namespace quorvel {

using engine::PlayerPrefs;

namespace {
std::string KeyOf(UnitType type) { return std::string(engine::EnumName(type)); }

// Where each type's records live (one file per level, named by the level) and the list they load into.
struct RecordFolder {
  UnitType Type;
  const char* Folder;
  std::vector<UnitLevel*> UnitsProgressionManager::*List;
};
constexpr RecordFolder RECORD_FOLDERS[] = {
    {UnitType::FIGHTER, "Units/Fighter/Levels", &UnitsProgressionManager::FighterLevels},
    {UnitType::GUNNER, "Units/Gunner/Levels", &UnitsProgressionManager::GunnerLevels},
    {UnitType::WALL, "Units/Wall/Levels", &UnitsProgressionManager::WallLevels}};
}  // namespace

void UnitsProgressionManager::Awake() {
  SingletonRegister(this);
  // A stored level outside 1..the type's maximum (a damaged or edited file) reads as the nearest end.
  for (const RecordFolder& records : RECORD_FOLDERS)
    UnitLevels.try_emplace(records.Type,
                           PlayerPrefs::GetIntInRange(KeyOf(records.Type), 1, 1, LevelCaps.at(records.Type)));
  for (const RecordFolder& records : RECORD_FOLDERS)
    for (UnitLevel* level : engine::Resources::LoadAll<UnitLevel>(records.Folder))
      (this->*records.List).push_back(level);
  RequireEveryRecord();
}

void UnitsProgressionManager::RequireEveryRecord() const {
  // A gap would only show when a unit of that level is first made: the player's at the upgrade that
  // reaches it (the card then shows MAX), the computer's in the middle of a level.
  for (const RecordFolder& records : RECORD_FOLDERS) {
    const UnitType type = records.Type;
    auto refuse = [&](int level, const std::string& why) {
      throw engine::ContentError("Resources/" + std::string(records.Folder) + "/" + std::to_string(level) + ".json", "",
                                 "missing: " + why);
    };
    const int top = LevelCaps.at(type);
    for (int level = 1; level <= top; ++level)
      if (!GetUnitStats(type, level))
        refuse(level, "every level of " + KeyOf(type) + " from 1 to " + std::to_string(top) + " needs its record");
    for (const LevelManager::Level& row : LevelManager::Levels())
      for (const auto& [rowType, level] : row.unitLevels())
        if (rowType == type && !GetUnitStats(type, level))
          refuse(level, "level " + std::to_string(row.index()) + " of the level table gives the computer's " +
                            KeyOf(type) + " level " + std::to_string(level));
  }
}

int UnitsProgressionManager::GetUnitLevel(UnitType unitType) const {
  auto it = UnitLevels.find(unitType);
  return it == UnitLevels.end() ? 1 : it->second;
}

int UnitsProgressionManager::GetUnitTier(UnitType unitType) const {
  return GetUnitLevel(unitType) / (NumberOfLevelsPerTier + 1);
}

int UnitsProgressionManager::GetUnitCurrentTierStep(UnitType unitType) const {
  return GetUnitLevel(unitType) % (NumberOfLevelsPerTier + 1);
}

UnitLevel* UnitsProgressionManager::GetUnitStats(UnitType unitType, int level) const {
  const std::string name = std::to_string(level);
  for (const RecordFolder& records : RECORD_FOLDERS)
    if (records.Type == unitType)
      for (UnitLevel* asset : this->*records.List)
        if (asset->Name == name) return asset;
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
