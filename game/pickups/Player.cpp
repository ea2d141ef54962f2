/*
 * Fills the shared player slot; a later Setup call replaces the player registered before.
 */
#include "game/pickups/Player.h"

namespace quorvel {

void Player::Setup() { instance = this; }

}  // namespace quorvel
