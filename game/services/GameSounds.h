#pragma once
#include <string>

#include "game/services/AudioManager.h"

namespace quorvel {

// The game's moments that make a sound, by the names of the sound records.
namespace GameSounds {
inline constexpr const char* UNIT_DRAWN = "unit_drawn";
inline constexpr const char* STRIKE = "strike";
inline constexpr const char* SHOT = "shot";
inline constexpr const char* UNIT_DEATH = "unit_death";
inline constexpr const char* BOMB_MOVING = "bomb_moving";
inline constexpr const char* EXPLOSION = "explosion";
inline constexpr const char* WIN = "win_jingle";
inline constexpr const char* LOSS = "loss_jingle";
inline constexpr const char* CLAIM = "claim";
inline constexpr const char* UPGRADE_BOUGHT = "upgrade_bought";
// Every button and switch, whatever it does; a button that cannot be used now answers with a refusal.
inline constexpr const char* BUTTON_CLICK = "button_click";
inline constexpr const char* BUTTON_REFUSED = "button_refused";

// Plays through the audio manager when there is one; silent otherwise.
inline void Play(const char* name) {
  if (AudioManager::Instance) AudioManager::Instance->Play(name);
}
}  // namespace GameSounds

}  // namespace quorvel
