/*
 * Hands the item's sound name to the shared audio manager, which finds the record to play.
 */
#include "game/pickups/Collectible.h"

#include "game/services/AudioManager.h"

namespace quorvel {

void Collectible::PlaySound() {
  if (soundName.empty() || !AudioManager::instance) return;
  AudioManager::instance->Play(soundName);
}

}  // namespace quorvel
