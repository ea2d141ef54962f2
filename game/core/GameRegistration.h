#pragma once

namespace quorvel {

// Registers every component and data type of the game for content files, and the methods buttons
// and switches may be bound to. Idempotent.
void RegisterGameTypes();

}  // namespace quorvel
