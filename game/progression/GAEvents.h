#pragma once
#include <string>
#include <string_view>

namespace quorvel {

// Names of the analytics design events.
class GAEvents {
 public:
  static constexpr std::string_view UpgradeUnitPrefix = "upgrade_";
  // "upgrade_" + the unit type's name + "_" + the new level, e.g. "upgrade_WALL_5".
  static std::string UpgradeUnit(std::string_view unitType, int level) {
    std::string name(UpgradeUnitPrefix);
    name += unitType;
    name += '_';
    name += std::to_string(level);
    return name;
  }
};

}  // namespace quorvel
