#pragma once
#include <cstdint>

namespace quorvel {

// A hash of what decides a level: every unit's side, type, health and place, the bomb's place and
// progress, the player's energy and gold. Two runs with the same digest after a frame are, as far as
// the level is concerned, in the same state.
uint64_t StateDigest();

}  // namespace quorvel
