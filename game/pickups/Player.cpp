/*
 * Points the shared Instance at whichever player last ran this Setup.
 */
#include "game/pickups/Player.h"

namespace quorvel {

void Player::Setup() { Instance = this; }

}  // namespace quorvel
