#include "game/units/Gunner.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/assets/ObjectPool.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "game/bomb/Bomb.h"
#include "game/services/GameSounds.h"

namespace quorvel {

namespace {
// A projectile has arrived once it is this close to its target, measured over the ground.
constexpr float ARRIVAL_DISTANCE = 0.75f;
// Shots leave from, and aim at, this height above a unit's feet.
constexpr float FIRING_HEIGHT = 1.0f;
// Shots of one gunner in flight at once, as the list of them is first made: more than the attack
// delay and a shot's flight time allow, so that shooting never grows it.
constexpr size_t SHOTS_IN_FLIGHT = 4;

// Gives zero for a near-zero vector, where dividing by the length would produce unusable values.
glm::vec3 Normalized(glm::vec3 v) {
  const float length = glm::length(v);
  return length > 0.00001f ? v / length : glm::vec3(0);
}

// Height is left out because shots aim 1 unit above the feet: a projectile exactly at its aim
// point is still 1 away from the target's position in 3D, which would never pass the 0.75 arrival
// test.
float GroundDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
}  // namespace

void Gunner::Update() {
  OnUpdate();
  UpdateHealthBar();
}

void Gunner::OnDestroy() {
  StopAllSequences();
  DestroyProjectiles();
}

void Gunner::SpecificInit() {
  OnTargetKilled.AddListener([this] {
    StopAllSequences();
    DestroyProjectiles();
  });
  Fired.reserve(SHOTS_IN_FLIGHT);
  ProjectileSpawn = nullptr;
  for (const engine::Ref<engine::Transform>& spawn : ProjectileSpawns)
    if (spawn && spawn->gameObject()->activeInHierarchy()) {
      ProjectileSpawn = spawn;
      break;
    }
}

void Gunner::DestroyProjectiles() {
  for (const engine::Ref<engine::GameObject>& projectile : Fired) DropProjectile(projectile.Get());
  Fired.clear();
}

// Shots are many and short: their objects go back to the engine's pool, to be the next shots.
void Gunner::DropProjectile(engine::GameObject* projectile) {
  if (!projectile) return;
  if (ProjectileTemplate)
    engine::Engine::Current().Service<engine::ObjectPool>().Give(*ProjectileTemplate, *projectile);
  else
    engine::Destroy(projectile);
}

bool Gunner::LineOfFireBlocked(const Unit& target, float distance) {
  if (!FireBlockers) FireBlockers = engine::LayerMask::GetMask("SpawnArea");
  const glm::vec3 here = transform().Position();
  const glm::vec3 direction = Normalized(target.transform().Position() - here);
  return engine::Physics::Raycast(here + glm::vec3(0, FIRING_HEIGHT, 0), direction, distance, *FireBlockers);
}

void Gunner::FightBehaviour() {
  Unit* target = CurrentTarget();
  if (!target) {
    if (ChooseTarget([](Unit*) { return true; })) return;
    const engine::NavMeshAgent* agent = NavigationAgent.Get();
    const Bomb* bomb = LevelBomb.Get();
    if (!agent || !bomb ||
        agent->PathStatusTo(bomb->transform().Position()) != engine::NavMeshPathStatus::PathComplete) {
      SetVelocity(0);
      return;
    }
    WalkToBomb();
    return;
  }
  const std::optional<float> distance = DistanceWithinDetection(*target);
  if (!distance) return;
  // Out of range it chases anyway: the ray is cast only for a target it could shoot.
  if (*distance > AttackRange || LineOfFireBlocked(*target, *distance))
    Chase(*target);
  else
    StrikeAt(*target);
}

void Gunner::Attack() { StartSequence(Shoot()); }

engine::Sequence Gunner::Shoot() {
  // Without a muzzle or a projectile to copy there is nothing to fire.
  if (!ProjectileSpawn || !ProjectileTemplate) co_return;
  engine::ParticleSystem* flash = ProjectileSpawn->gameObject()->GetComponentInChildren<engine::ParticleSystem>();
  const engine::Ref<engine::GameObject> projectile = engine::Engine::Current().Service<engine::ObjectPool>().Take(
      *ProjectileTemplate, ProjectileSpawn->Position(), ProjectileTemplate->transform().Rotation());
  Fired.push_back(projectile);
  if (flash) flash->Play();
  GameSounds::Play(GameSounds::SHOT);
  // Arrival is the distance over the ground alone; there is no hit test.
  for (Unit* target = CurrentTarget();
       target && projectile &&
       GroundDistance(projectile->transform().Position(), target->transform().Position()) > ARRIVAL_DISTANCE;
       target = CurrentTarget()) {
    engine::Transform& t = projectile->transform();
    const glm::vec3 aim = target->transform().Position() + glm::vec3(0, FIRING_HEIGHT, 0);
    const glm::vec3 direction = Normalized(aim - t.Position());
    t.LookAt(t.Position() + direction);
    t.SetPosition(t.Position() + direction * engine::Time::DeltaTime() * ProjectileSpeed);
    co_await engine::EndOfFrame();
  }
  co_await engine::EndOfFrame();
  std::erase(Fired, projectile);
  DropProjectile(projectile.Get());
  // The damage goes to the target of this moment; a projectile whose target vanished just goes.
  if (Unit* target = CurrentTarget()) target->TakeDamage(this, Damage);
}

}  // namespace quorvel
