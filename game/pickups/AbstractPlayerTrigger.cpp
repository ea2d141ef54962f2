/*
 * Turns a touched collectible into an inventory gain, a sound and the removal of its object.
 */
#include "game/pickups/AbstractPlayerTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"
#include "game/pickups/Collectible.h"
#include "game/progression/InventoryManager.h"

namespace quorvel {

void AbstractPlayerTrigger::BaseTriggerEnter(engine::Collider& other) {
  Collectible* collectible = other.GetComponent<Collectible>();
  if (!collectible || collectible->gameObject()->IsDestroyPending()) return;
  if (!InventoryManager::Instance) return;
  InventoryManager::Instance->GainResource(collectible->value(), collectible->resourceType());
  collectible->PlaySound();
  // Destroyed last, since the steps above still read the item's amount, resource and sound.
  engine::Destroy(collectible->gameObject());
}

}  // namespace quorvel
