/*
 * Settles at start which bomb the derived zones report to.
 */
#include "game/bomb/BombZone.h"

#include "game/bomb/Bomb.h"

namespace quorvel {

void BombZone::Start() {
  if (!LevelBomb) LevelBomb = GetComponentInParent<Bomb>();
}

}  // namespace quorvel
