#pragma once
#include <array>
#include <map>
#include <vector>

#include "engine/core/Color.h"
#include "game/core/GameTypes.h"
#include "game/core/Singleton.h"
#include "game/units/UnitLevel.h"

namespace quorvel {

// The player's upgrade level of each unit type, stored in the preferences under the type's name, the
// tier and tier step derived from it, and the statistics record of a type and level.
class UnitsProgressionManager : public Singleton<UnitsProgressionManager> {
 public:
  std::map<UnitType, int> UnitLevels;
  std::vector<UnitLevel*> FighterLevels;
  std::vector<UnitLevel*> GunnerLevels;
  std::vector<UnitLevel*> WallLevels;
  static constexpr int NumberOfLevelsPerTier = 3;
  static constexpr std::array<engine::Color, 4> TiersGlowColors = {{
      {0.0f, 0.698039f, 0.443137f, 1.0f},
      {0.149f, 0.454902f, 0.807843f, 1.0f},
      {0.615686f, 0.305882f, 1.0f, 1.0f},
      {1.0f, 0.501961f, 0.098039f, 1.0f},
  }};
  static constexpr std::array<engine::Color, 4> TiersBackglowColors = {{
      {0.457657f, 1.0f, 0.127358f, 1.0f},
      {0.476415f, 0.918676f, 1.0f, 1.0f},
      {0.916704f, 0.627358f, 1.0f, 1.0f},
      {1.0f, 0.673913f, 0.25f, 1.0f},
  }};

  template <class V>
  void Fields(V&) {}

  // Reads the stored levels and loads the records; every level from 1 to the maximum of each type,
  // and every level the level table gives the computer, must have its record, or ContentError names
  // the missing file.
  void Awake() override;

  const std::map<UnitType, int>& MaxLevels() const { return LevelCaps; }
  int GetUnitLevel(UnitType unitType) const;
  int GetUnitTier(UnitType unitType) const;
  int GetUnitCurrentTierStep(UnitType unitType) const;
  // The record named `level` of the type, or null (the healer has none).
  UnitLevel* GetUnitStats(UnitType unitType, int level) const;
  UnitLevel* GetUnitStats(UnitType unitType) const;
  // One level up, stored and saved before the call returns; the cards keep it below the maximum.
  void LevelUpUnit(UnitType unitType);

 private:
  void RequireEveryRecord() const;

  std::map<UnitType, int> LevelCaps = {{UnitType::FIGHTER, 15}, {UnitType::GUNNER, 15}, {UnitType::WALL, 15}};
};

}  // namespace quorvel
