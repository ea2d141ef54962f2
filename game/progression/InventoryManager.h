#pragma once
#include <map>
#include <string>

#include "game/core/GameTypes.h"
#include "game/core/Singleton.h"

namespace quorvel {

// The player's stored resources: gold, gems and energy. Every change is written and saved at once.
class InventoryManager : public Singleton<InventoryManager> {
 public:
  const std::string InventoryPropertyValuePpref = "Inventory_";

  template <class V>
  void Fields(V&) {}

  void Awake() override { SingletonRegister(this); }
  void Start() override { InitializeInventory(); }

  std::string GetResourcePPrefKey(ResourceType resourceType) const;
  void InitializeInventory();
  // Adds, saturating at the largest 32-bit amount.
  void GainResource(int ammount, ResourceType resourceType);
  // Subtracts, never below 0; does nothing before the inventory is loaded.
  void ConsumeResource(int ammount, ResourceType resourceType);
  int GetResourceAmmount(ResourceType resourceType) const;
  bool CanAfford(int price, ResourceType resourceType);

 private:
  void Store(ResourceType resourceType, int amount);

  std::map<ResourceType, int> Resources;
};

}  // namespace quorvel
