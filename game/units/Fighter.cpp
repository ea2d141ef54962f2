#include "game/units/Fighter.h"

#include "engine/core/GameObject.h"
#include "game/bomb/Bomb.h"
#include "game/services/GameSounds.h"

namespace quorvel {

namespace {
// A strike lands this long (then one frame more) after the fighter decides on it.
constexpr float STRIKE_DELAY = 0.3f;
}  // namespace

void Fighter::Update() {
  OnUpdate();
  UpdateHealthBar();
}

void Fighter::SpecificInit() {
  // A strike under way when its target dies never lands.
  OnTargetKilled.AddListener([this] { StopAllSequences(); });
}

void Fighter::FightBehaviour() {
  Unit* target = CurrentTarget();
  if (!target) {
    // Away from the bomb any enemy will do.
    const Bomb* bomb = LevelBomb.Get();
    bool found = false;
    if (bomb && bomb->IsUnitNearBomb(this))
      found = ChooseTarget([this, bomb](Unit* candidate) {
        return bomb->IsUnitNearBomb(candidate) ||
               (candidate->CurrentTarget() == this && candidate->IsTargetInRange(this));
      });
    else
      found = ChooseTarget([](Unit*) { return true; });
    if (!found) WalkToBomb();
    return;
  }
  const std::optional<float> distance = DistanceWithinDetection(*target);
  if (!distance) return;
  if (*distance > AttackRange)
    Chase(*target);
  else
    StrikeAt(*target);
}

void Fighter::Attack() { StartSequence(DoAttack()); }

engine::Sequence Fighter::DoAttack() {
  co_await engine::WaitSeconds(STRIKE_DELAY);
  co_await engine::EndOfFrame();
  for (const engine::Ref<engine::ParticleSystem>& fx : SlashFxs)
    if (fx && fx->gameObject()->activeInHierarchy()) {
      fx->Play();
      break;
    }
  // The strike lands on whoever is the target now: a new target chosen meanwhile takes it.
  if (Unit* target = CurrentTarget()) {
    GameSounds::Play(GameSounds::STRIKE);
    target->TakeDamage(this, Damage);
  }
}

}  // namespace quorvel
