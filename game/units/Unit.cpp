#include "game/units/Unit.h"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/base/SameBits.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "game/bomb/Bomb.h"
#include "game/progression/UnitsProgressionManager.h"
#include "game/services/GameSounds.h"
#include "game/units/EnergyManager.h"
#include "game/units/UnitLevel.h"
#include "game/units/UnitsManager.h"

namespace quorvel {

using engine::SameBits;

namespace {
// A computer unit stands still, untargetable and in the template's look for this long.
constexpr float AI_READY_DELAY = 1.25f;
// A dead unit lies this long (its death animation) before its object goes.
constexpr float DEATH_DELAY = 1.5f;
// Without a target a unit walks to the bomb from farther than this...
constexpr float BOMB_WALK_DISTANCE = 4.5f;
// ...and stops nearer than this; in between it keeps what it was doing.
constexpr float BOMB_HOLD_DISTANCE = 3.0f;
constexpr float WALKING_VELOCITY = 3.0f;

engine::GameObject* BarOf(const engine::Image& fill) {
  engine::Transform* parent = fill.transform().Parent();
  return parent ? parent->gameObject() : nullptr;
}
}  // namespace

Unit::Unit() = default;

// A unit in a side's list may go without being removed from it (its scene unloaded): the ready
// lists, which hold where it stands, are made again without it.
Unit::~Unit() {
  if (UnitsManager* manager = UnitsManager::Instance.Get()) manager->UnitsChanged();
}

void Unit::BecomeReady() {
  Ready = true;
  if (UnitsManager* manager = UnitsManager::Instance.Get()) manager->UnitsChanged();
}

void Unit::SetupEvents() {
  OnTargetKilled.RemoveAllListeners();
  OnUnitKilledCheckTargetStatus.RemoveAllListeners();
  OnUnitInstantiatedChangeFocus.RemoveAllListeners();
  OnTargetKilled.AddListener([this] {
    if (!Ready) return;
    ClearAttackTrigger();
    engine::NavMeshAgent* agent = NavigationAgent.Get();
    if (agent && agent->isOnNavMesh()) agent->SetDestination(transform().Position());
    SetVelocity(0);
    SetCurrentTarget(nullptr);
  });
  // Raised on every enemy for each unit removed, which is alive: its target is that unit exactly
  // when its reference names that unit's identity, which needs no look-up.
  OnUnitKilledCheckTargetStatus.AddListener([this](Unit* unit) {
    if (unit && Target.Slot() == unit->SlotIndex() && Target.SlotGeneration() == unit->Generation())
      OnTargetKilled.Invoke();
  });
  OnUnitInstantiatedChangeFocus.AddListener([this] { SetCurrentTarget(nullptr); });
}

void Unit::InitUnit(std::optional<int> level) {
  // The agent comes first so that the level's MovementSpeed lands on it: the statistics then mean
  // what they say instead of leaving the template's walking speed in place.
  NavigationAgent = GetComponent<engine::NavMeshAgent>();
  if (level) {
    SetupTierObject(*level);
    SetupLevelStats(*level);
  } else {
    SetupTierObject();
    SetupLevelStats();
  }
  BodyAnimator =
      CurrentTierObject ? CurrentTierObject->gameObject()->GetComponentInChildren<engine::Animator>(true) : nullptr;
  Animated = {};
  MaxHealth = CurrentHealth;
  SpecificInit();
  UnitsManager* manager = UnitsManager::Instance.Get();
  LevelBomb = manager ? manager->GetBomb() : nullptr;
  StartSequence(InitializationEnding());
}

void Unit::SetupLevelStats(int level) {
  UnitsProgressionManager* progression = UnitsProgressionManager::Instance.Get();
  // A type or level without a record (the healer has none) keeps the template's values.
  if (const UnitLevel* stats = progression ? progression->GetUnitStats(Kind, level) : nullptr)
    ApplyUnitLevelStats(*stats);
}

void Unit::SetupLevelStats() {
  UnitsProgressionManager* progression = UnitsProgressionManager::Instance.Get();
  if (const UnitLevel* stats = progression ? progression->GetUnitStats(Kind) : nullptr) ApplyUnitLevelStats(*stats);
}

void Unit::ApplyUnitLevelStats(const UnitLevel& unitLevel) {
  Cost = unitLevel.EnergyCost;
  KillReward = unitLevel.EnergyIncome;
  CurrentHealth = unitLevel.Health;
  Damage = unitLevel.AttackDamage;
  AttackDelay = unitLevel.AttackDelay;
  AttackRange = static_cast<float>(unitLevel.AttackRange);
  DetectionRange = static_cast<float>(unitLevel.DetectionRange);
  if (NavigationAgent) NavigationAgent->Speed = unitLevel.MovementSpeed;
}

void Unit::SetupTierObject(int level) {
  const int index = level / (UnitsProgressionManager::NumberOfLevelsPerTier + 1);
  // A template with fewer tier objects than the level needs shows none rather than read past the list.
  const bool known = index >= 0 && index < static_cast<int>(TierObjects.size()) && TierObjects[index];
  CurrentTierObject = known ? &TierObjects[index]->transform() : nullptr;
  for (int i = 0; i < static_cast<int>(TierObjects.size()); ++i)
    if (TierObjects[i]) TierObjects[i]->SetActive(i == index);
}

void Unit::SetupTierObject() {
  UnitsProgressionManager* progression = UnitsProgressionManager::Instance.Get();
  SetupTierObject(progression ? progression->GetUnitLevel(Kind) : 1);
}

engine::Sequence Unit::InitializationEnding() {
  if (Team == TEAM::PLAYER) {
    BecomeReady();
    co_return;
  }
  co_await engine::WaitSeconds(AI_READY_DELAY);
  SetupRealMaterial();
  if (HealthBar)
    if (engine::GameObject* bar = BarOf(*HealthBar)) bar->SetActive(true);
  UpdateHealthBar();
  BecomeReady();
}

void Unit::SetupRealMaterial() {
  if (!CurrentTierObject) return;
  // The engine draws every mesh with a mesh renderer (it has no skinned meshes), so the renderers of
  // the tier object's tree are all there is to recolour. Each keeps its list, now of one material:
  // a computer unit getting ready in the middle of a battle allocates nothing for it.
  RecolourTree(*CurrentTierObject->gameObject());
}

void Unit::RecolourTree(engine::GameObject& object) {
  for (const auto& component : object.Components())
    if (auto* renderer = dynamic_cast<engine::MeshRenderer*>(component.get()))
      renderer->Materials.assign(1, RealMaterial);
  for (size_t i = 0; i < object.ChildCount(); ++i) RecolourTree(*object.Child(i));
}

void Unit::OnUpdate() {
  if (!Ready) return;
  if (!Dead) FightBehaviour();
  if (Dead && engine::Time::Now() > DeathTime + DEATH_DELAY) engine::Destroy(gameObject());
}

void Unit::UpdateHealthBar() {
  // Nothing but its unit fills a bar: the fill is set again only when the health, the most or the
  // bar have changed since it was last set. Unchanged, there is nothing to do whether the bar is
  // still there or not, so it is not looked up.
  if (CurrentHealth >= 1 && Filled.Bar == HealthBar.Slot() && Filled.BarGeneration == HealthBar.SlotGeneration() &&
      Filled.Health == CurrentHealth && Filled.Most == MaxHealth)
    return;
  engine::Image* fill = HealthBar.Get();
  if (!fill) return;
  if (CurrentHealth >= 1) {
    fill->SetFillAmount(static_cast<float>(CurrentHealth) / static_cast<float>(MaxHealth));
    Filled = {HealthBar.Slot(), HealthBar.SlotGeneration(), CurrentHealth, MaxHealth};
  } else if (engine::GameObject* bar = BarOf(*fill)) {
    bar->SetActive(false);
  }
}

void Unit::TargetClosestUnit(Condition targetingConditions) {
  SetCurrentTarget(nullptr);
  UnitsManager* manager = UnitsManager::Instance.Get();
  if (!manager) return;
  // One walk over the enemies in their list's order: the filter and the choice together, with no
  // list built per call (this runs for every unit without a target, every frame). The conditions
  // ask nothing of anyone, so they are asked last, of an enemy that would be the closest so far.
  const glm::vec3 here = transform().Position();
  Unit* best = nullptr;
  float bestDistance = 0;
  const std::span<const ReadyUnit> enemies = manager->ReadyUnits(Team == TEAM::PLAYER ? TEAM::AI : TEAM::PLAYER);
  const size_t count = enemies.size();
  // The enemies' transforms lie scattered over the heap: their lines are asked for a few ahead.
  constexpr size_t AHEAD = 4;
  for (size_t i = 0; i < std::min(count, AHEAD); ++i) enemies[i].Place->PrefetchPosition();
  for (size_t i = 0; i < count; ++i) {
    if (i + AHEAD < count) enemies[i + AHEAD].Place->PrefetchPosition();
    const float distance = glm::distance(here, enemies[i].Place->Position());
    if (!(best ? distance < bestDistance : distance < DetectionRange) || !targetingConditions(enemies[i].Who)) continue;
    best = enemies[i].Who;
    bestDistance = distance;
  }
  SetCurrentTarget(best);
}

bool Unit::IsTargetInRange(const Unit* target) const {
  if (!target) return false;
  return glm::distance(transform().Position(), target->transform().Position()) < DetectionRange;
}

void Unit::TakeDamage(Unit* attacker, int amount) {
  if (Dead) return;
  const int left = CurrentHealth - amount;
  CurrentHealth = std::max(0, left);
  if (left > 0) return;
  if (attacker) attacker->OnTargetKilled.Invoke();
  Die();
}

void Unit::Die() {
  if (Dead) return;
  Dead = true;
  GameSounds::Play(GameSounds::UNIT_DEATH);
  if (NavigationAgent) {
    NavigationAgent->SetUpdatePosition(false);
    NavigationAgent->SetUpdateRotation(false);
  }
  if (Team == TEAM::AI) {
    if (EnergyManager* energy = EnergyManager::Instance.Get())
      energy->CurrentEnergy = std::min(energy->MaxEnergy(), energy->CurrentEnergy + KillReward);
    if (PlusEnergyCanvas) {
      PlusEnergyCanvas->SetActive(true);
      if (PlusEnergyText) PlusEnergyText->SetText("+" + std::to_string(KillReward));
    }
  }
  if (UnitsManager* manager = UnitsManager::Instance.Get()) manager->RemoveUnit(this);
  if (Kind == UnitType::WALL) {
    engine::Destroy(gameObject());
    return;
  }
  if (engine::Animator* animator = BodyAnimator.Get()) {
    animator->SetInteger(DeathIndex, engine::Random::Range(1, 4));
    animator->SetTrigger(DeathTrigger);
  }
  DeathTime = engine::Time::Now();
}

void Unit::SetDestination(glm::vec3 point) {
  if (engine::NavMeshAgent* agent = NavigationAgent.Get()) agent->SetDestination(point);
}

Unit::Written& Unit::Remembered() {
  const uint64_t changes = engine::Animator::ValueChanges();
  if (Animated.Changes != changes) {
    Animated = Written{};
    Animated.Changes = changes;
  }
  return Animated;
}

// Each is written after the write it stands for: a write that made the animator take up its
// controller (defaults for every value) leaves only what it wrote known.
void Unit::SetVelocity(float velocity) {
  const Written& known = Remembered();
  if (known.Velocity && SameBits(*known.Velocity, velocity)) return;
  engine::Animator* animator = BodyAnimator.Get();
  if (!animator) return;
  animator->SetFloat(VelocityParameter, velocity);
  Remembered().Velocity = velocity;
}

void Unit::SetAttackFlag(bool value) {
  if (Remembered().AttackFlag == value) return;
  engine::Animator* animator = BodyAnimator.Get();
  if (!animator) return;
  animator->SetBool(AttackFlag, value);
  Remembered().AttackFlag = value;
}

void Unit::ClearAttackTrigger() {
  if (Remembered().AttackCleared) return;
  engine::Animator* animator = BodyAnimator.Get();
  if (!animator) return;
  animator->ResetTrigger(AttackTrigger);
  Remembered().AttackCleared = true;
}

bool Unit::ChooseTarget(Condition condition) {
  TargetClosestUnit(condition);
  if (!CurrentTarget()) return false;
  SetVelocity(0);
  return true;
}

std::optional<float> Unit::DistanceWithinDetection(const Unit& target) const {
  const float distance = glm::distance(transform().Position(), target.transform().Position());
  if (!(distance < DetectionRange)) return std::nullopt;
  return distance;
}

void Unit::WalkToBomb() {
  const Bomb* bomb = LevelBomb.Get();
  if (!bomb) return;
  const glm::vec3 bombPosition = bomb->transform().Position();
  const glm::vec3 here = transform().Position();
  const float distance = glm::distance(here, bombPosition);
  if (distance > BOMB_WALK_DISTANCE) {
    SetDestination(bombPosition);
    SetVelocity(WALKING_VELOCITY);
  }
  if (distance < BOMB_HOLD_DISTANCE) {
    SetDestination(here);
    SetVelocity(0);
  }
  SetAttackFlag(false);
}

void Unit::Chase(const Unit& target) {
  SetDestination(target.transform().Position());
  SetVelocity(WALKING_VELOCITY);
}

void Unit::FaceTowards(glm::vec3 here, glm::vec3 point) {
  engine::Transform& t = transform();
  const engine::Transform* parent = t.Parent();
  const glm::quat carried = parent ? parent->Rotation() : glm::quat(1, 0, 0, 0);
  // Two units fighting in place face each other from the same spots frame after frame: the turn
  // would come out as the rotation the last one left, to the bit.
  if (Faced && SameBits(here, FacedFor.Here) && SameBits(point, FacedFor.Point) &&
      SameBits(carried, FacedFor.Carried) && SameBits(t.LocalRotation(), FacedFor.Local))
    return;
  t.LookAt(point);
  Faced = true;
  FacedFor = {here, point, carried, t.LocalRotation()};
}

void Unit::StrikeAt(const Unit& target) {
  const glm::vec3 here = transform().Position();
  SetDestination(here);
  const glm::vec3 there = target.transform().Position();
  FaceTowards(here, {there.x, here.y, there.z});
  const float now = engine::Time::Now();
  if (now > LastAttackTime + AttackDelay) {
    if (engine::Animator* animator = BodyAnimator.Get()) {
      animator->SetTrigger(AttackTrigger);
      Remembered().AttackCleared = false;
    }
    Attack();
    LastAttackTime = now;
  } else {
    ClearAttackTrigger();
  }
  SetVelocity(0);
}

}  // namespace quorvel
