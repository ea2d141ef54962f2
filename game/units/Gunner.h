#pragma once
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/physics/LayerMask.h"
#include "engine/sequence/Sequence.h"
#include "game/units/Unit.h"

namespace quorvel {

// The ranged kind. It takes any ready enemy, closes in until the target is within attack range with
// a free line of fire (the "SpawnArea" layer blocks it), and fires projectiles that fly to the
// target over several frames and deal the damage on arrival. Without a target it heads for the bomb
// only when the navigation mesh offers a complete path there.
//
// The gunner owns its projectiles in flight: they go on arrival, when its target dies, and with it
// (back to the engine's object pool, inactive, to fly again as later shots).
class Gunner : public Unit {
 public:
  // Muzzles, one under each tier object; the one active when the unit is initialised fires.
  std::vector<engine::Ref<engine::Transform>> ProjectileSpawns;
  engine::Ref<engine::GameObject> ProjectileTemplate;
  // World units per second.
  const float ProjectileSpeed = 30;

  template <class V>
  void Fields(V& v) {
    Unit::Fields(v);
    v("ProjectileSpawns", ProjectileSpawns);
    v("ProjectileTemplate", ProjectileTemplate);
  }

  void Update() override;
  void OnDestroy() override;

  const std::vector<engine::Ref<engine::GameObject>>& Projectiles() const { return Fired; }
  engine::Transform* CurrentProjectileSpawn() const { return ProjectileSpawn.Get(); }

 protected:
  void SpecificInit() override;
  void FightBehaviour() override;
  void Attack() override;

 private:
  engine::Sequence Shoot();
  void DestroyProjectiles();
  void DropProjectile(engine::GameObject* projectile);
  bool LineOfFireBlocked(const Unit& target, float distance);

  engine::Ref<engine::Transform> ProjectileSpawn;
  std::vector<engine::Ref<engine::GameObject>> Fired;
  // The layers that block a shot, looked up by name on the first ray rather than on every one.
  std::optional<engine::LayerMask> FireBlockers;
};

}  // namespace quorvel
