/*
 * Keeps resource amounts in a map and mirrors them to the preferences and the UI.
 * InitializeInventory has to run first, because it fills the map from the stored values that later
 * changes build on. Gains and consumption both end in Store, which updates memory, disk and
 * display in that order.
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
  return InventoryPropertyValuePpref + std::string(engine::EnumName(resourceType));
}

void InventoryManager::InitializeInventory() {
  Resources = {};
  for (const engine::EnumEntry& e : engine::EnumTraits<ResourceType>::Entries()) {
    const auto type = static_cast<ResourceType>(e.Value);
    // An amount is never negative: a stored one below 0 (a damaged or edited file) reads as 0.
    const int amount = PlayerPrefs::GetIntInRange(GetResourcePPrefKey(type), 0, 0, INT_MAX);
    Resources[type] = amount;
    // The UI may not exist yet; the amount is loaded all the same.
    if (UIManager::Instance) UIManager::Instance->UpdateUiResource(type, amount);
  }
}

void InventoryManager::GainResource(int ammount, ResourceType resourceType) {
  // Summed in 64 bits: the saturation test must not overflow itself, whatever the amount.
  const std::int64_t sum = static_cast<std::int64_t>(Resources[resourceType]) + ammount;
  Store(resourceType, static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX)));
}

void InventoryManager::ConsumeResource(int ammount, ResourceType resourceType) {
  auto it = Resources.find(resourceType);
  if (it == Resources.end()) return;
  // Taking the smaller of the two stops at 0: with 30 held and 50 asked, 30 is taken.
  Store(resourceType, it->second - std::min(it->second, ammount));
}

void InventoryManager::Store(ResourceType resourceType, int amount) {
  Resources[resourceType] = amount;
  PlayerPrefs::SetInt(GetResourcePPrefKey(resourceType), amount);
  PlayerPrefs::Save();
  if (UIManager::Instance) UIManager::Instance->UpdateUiResource(resourceType, amount);
}

int InventoryManager::GetResourceAmmount(ResourceType resourceType) const {
  auto it = Resources.find(resourceType);
  return it == Resources.end() ? 0 : it->second;
}

bool InventoryManager::CanAfford(int price, ResourceType resourceType) {
  // A type missing from the map is entered at 0 and refused on that call, whatever the price;
  // later calls compare the price with the stored amount.
  auto [it, added] = Resources.try_emplace(resourceType, 0);
  return !added && it->second >= price;
}

}  // namespace quorvel
