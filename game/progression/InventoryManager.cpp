/*
 * Keeps the resource amounts in a map and mirrors them to the preferences and the interface.
 * InitializeInventory fills the map from storage; gains and costs then pass through Store, which
 * updates all three together, while queries read the map alone. Loading must come before the first
 * gain, because a gain adds to the map's amount and writes the sum over the stored one.
 */
#include "game/progression/InventoryManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/assets/Fields.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/ui/UIManager.h"

namespace quorvel {

using engine::PlayerPrefs;

std::string InventoryManager::GetResourcePPrefKey(ResourceType resourceType) const {
  // The enum entry's name is part of the key, so renaming an entry would cut it off from the
  // amount already stored.
  return INVENTORY_PROPERTY_VALUE_PPREF + std::string(engine::EnumName(resourceType));
}

void InventoryManager::InitializeInventory() {
  // Starting from an empty map lets a repeated call read the stored amounts afresh.
  resources = {};
  for (const engine::EnumEntry& e : engine::EnumTraits<ResourceType>::Entries()) {
    const auto type = static_cast<ResourceType>(e.value);
    // An amount is never negative: a stored one below 0 (a damaged or edited file) reads as 0.
    const int amount = PlayerPrefs::GetIntInRange(GetResourcePPrefKey(type), 0, 0, INT_MAX);
    resources[type] = amount;
    if (UIManager::instance) UIManager::instance->UpdateUiResource(type, amount);
  }
}

void InventoryManager::GainResource(int ammount, ResourceType resourceType) {
  // Summed in 64 bits: the saturation test must not overflow itself, whatever the amount.
  const std::int64_t sum = static_cast<std::int64_t>(resources[resourceType]) + ammount;
  // INT_MAX held plus 10 stays INT_MAX instead of wrapping round to a negative amount.
  Store(resourceType, static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX)));
}

void InventoryManager::ConsumeResource(int ammount, ResourceType resourceType) {
  auto it = resources.find(resourceType);
  if (it == resources.end()) return;
  // Takes no more than is held: 30 held and 50 asked leaves 0, and the caller is not told of the
  // shortfall, so CanAfford has to be asked beforehand.
  Store(resourceType, it->second - std::min(it->second, ammount));
}

void InventoryManager::Store(ResourceType resourceType, int amount) {
  resources[resourceType] = amount;
  PlayerPrefs::SetInt(GetResourcePPrefKey(resourceType), amount);
  PlayerPrefs::Save();
  if (UIManager::instance) UIManager::instance->UpdateUiResource(resourceType, amount);
}

int InventoryManager::GetResourceAmmount(ResourceType resourceType) const {
  auto it = resources.find(resourceType);
  return it == resources.end() ? 0 : it->second;
}

bool InventoryManager::CanAfford(int price, ResourceType resourceType) {
  // A type not yet in the map is entered at 0 and refused on that call, even for a price of 0.
  auto [it, added] = resources.try_emplace(resourceType, 0);
  return !added && it->second >= price;
}

}  // namespace quorvel
