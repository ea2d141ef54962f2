/*
 * Looks up the bomb at start only when none was set, so a set one wins.
 */
#include "game/bomb/BombZone.h"

#include "game/bomb/Bomb.h"

namespace quorvel {

void BombZone::Start() {
  if (!bomb) bomb = GetComponentInParent<Bomb>();
}

}  // namespace quorvel
