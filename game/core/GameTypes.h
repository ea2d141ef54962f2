#pragma once
#include <span>

#include "engine/assets/Fields.h"

namespace quorvel {

// The side of a unit.
enum class TEAM { PLAYER = 0, AI = 1 };
// The kinds of unit; a member's name is also a preference key and part of analytics event names.
enum class UnitType { FIGHTER = 0, GUNNER = 1, HEALER = 2, WALL = 3 };
// Persistent resources of the inventory.
enum class ResourceType { GOLD = 0, GEMS = 1, ENERGY = 2 };
// A game scene named by its build index.
enum class GameSceneType { BATTLESCENE = 2 };

}  // namespace quorvel

template <>
struct engine::EnumTraits<quorvel::TEAM> {
  static std::span<const EnumEntry> Entries() {
    static const EnumEntry e[] = {{"PLAYER", 0}, {"AI", 1}};
    return e;
  }
};
template <>
struct engine::EnumTraits<quorvel::UnitType> {
  static std::span<const EnumEntry> Entries() {
    static const EnumEntry e[] = {{"FIGHTER", 0}, {"GUNNER", 1}, {"HEALER", 2}, {"WALL", 3}};
    return e;
  }
};
template <>
struct engine::EnumTraits<quorvel::ResourceType> {
  static std::span<const EnumEntry> Entries() {
    static const EnumEntry e[] = {{"GOLD", 0}, {"GEMS", 1}, {"ENERGY", 2}};
    return e;
  }
};
template <>
struct engine::EnumTraits<quorvel::GameSceneType> {
  static std::span<const EnumEntry> Entries() {
    static const EnumEntry e[] = {{"BATTLESCENE", 2}};
    return e;
  }
};
