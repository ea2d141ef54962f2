/*
 * Raises the animator's attack flag, then damages the current target if there is one.
 */
#include "game/units/Healer.h"

#include "engine/anim/Animator.h"

namespace quorvel {

void Healer::Attack() {
  if (BodyAnimator) BodyAnimator->SetBool("Attack", true);
  if (Unit* target = CurrentTarget()) target->TakeDamage(this, Damage);
}

}  // namespace quorvel
