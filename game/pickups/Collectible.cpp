/*
 * Passes the item's sound name to the audio manager when both exist.
 */
#include "game/pickups/Collectible.h"

#include "game/services/AudioManager.h"

namespace quorvel {

void Collectible::PlaySound() {
  if (SoundName.empty() || !AudioManager::Instance) return;
  AudioManager::Instance->Play(SoundName);
}

}  // namespace quorvel
