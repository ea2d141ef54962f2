#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/sequence/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameTypes.h"

namespace engine {
class NavMeshAgent;
}  // namespace engine

namespace quorvel {

class Bomb;
class UnitLevel;

// Every fighting piece of the battle: its side, type, statistics and health, its visual tier, the
// choice of target, damage and death. The kinds (Fighter, Gunner, Healer, Wall) decide how to move
// and fight; each calls OnUpdate and/or UpdateHealthBar from its own per-frame step.
class Unit : public engine::Behaviour {
 public:
  Unit();
  ~Unit() override;

  TEAM Team = TEAM::PLAYER;

  template <class V>
  void Fields(V& v) {
    v("EnergyCost", Cost);
    v("EnergyOnKill", KillReward);
    v("Team", Team);
    v("unitType", Kind);
    v("RealMaterial", RealMaterial);
    v("Health", CurrentHealth);
    v("detectionRange", DetectionRange);
    v("attackRange", AttackRange);
    v("damage", Damage);
    v("attackDelay", AttackDelay);
    v("TierObjects", TierObjects);
    v("HealthBar", HealthBar);
    v("plusEnergyCanvas", PlusEnergyCanvas);
    v("plusEnergyText", PlusEnergyText);
  }

  int EnergyCost() const { return Cost; }
  int EnergyOnKill() const { return KillReward; }
  UnitType unitType() const { return Kind; }
  int Health() const { return CurrentHealth; }
  bool IsDead() const { return Dead; }
  bool Initialized() const { return Ready; }
  Unit* CurrentTarget() const { return Target.Get(); }

  float DetectionRange = 0;
  float AttackRange = 0;
  int Damage = 0;
  float AttackDelay = 0;

  void SetupEvents();
  // `level` absent: the player's current level of the type.
  void InitUnit(std::optional<int> level = std::nullopt);
  void SetupLevelStats(int level);
  void SetupLevelStats();
  bool IsTargetInRange(const Unit* target) const;
  void TakeDamage(Unit* attacker, int damage);
  void Die();

 protected:
  virtual void SpecificInit() = 0;
  virtual void OnUpdate();
  virtual void FightBehaviour() = 0;
  virtual void UpdateHealthBar();

  // A condition on a candidate target, borrowed for one search: the callable outlives the call.
  class Condition {
   public:
    template <class F>
    Condition(const F& f)  // NOLINT(google-explicit-constructor): lambdas pass as they are
        : Callable(&f), Call([](const void* c, Unit* u) { return (*static_cast<const F*>(c))(u); }) {}
    bool operator()(Unit* candidate) const { return Call(Callable, candidate); }

   private:
    const void* Callable;
    bool (*Call)(const void*, Unit*);
  };

  // Targets the closest enemy within detection range that meets the conditions (which only look:
  // they are asked of few enemies, in no set number), or none. Of enemies at the same distance the
  // earlier in its side's list is taken.
  void TargetClosestUnit(Condition targetingConditions);
  virtual void Attack() = 0;

  void SetCurrentTarget(Unit* target) { Target = target; }

  // Steps shared by the kinds that walk and fight. Setting a destination is skipped without a
  // navigation agent, and animator values without an animator.
  void SetDestination(glm::vec3 point);
  void SetVelocity(float velocity);
  // Chooses a target among the enemies that pass `condition`; with one found the unit stands
  // ("Velocity" 0). Answers whether it found one.
  bool ChooseTarget(Condition condition);
  // The distance to `target` while it is strictly within detection range; none beyond, where the
  // unit keeps its target and goes on with its last walk.
  std::optional<float> DistanceWithinDetection(const Unit& target) const;
  // With no target: walk to the bomb from farther than 4.5, stop nearer than 3, and in between keep
  // the last walk; the bool "Attack" goes false.
  void WalkToBomb();
  // Walk to where the target stands now.
  void Chase(const Unit& target);
  // A target within reach: stop, face it at this unit's own height, and attack when the attack
  // delay has passed since the last attack.
  void StrikeAt(const Unit& target);
  // Turns the unit standing at `here` (its position) so that it faces `point`.
  void FaceTowards(glm::vec3 here, glm::vec3 point);

  int Cost = 0;
  int KillReward = 0;
  int CurrentHealth = 0;
  engine::Ref<engine::NavMeshAgent> NavigationAgent;
  engine::Ref<engine::Animator> BodyAnimator;
  engine::Ref<engine::Material> RealMaterial;
  float LastAttackTime = -1;
  engine::Ref<Bomb> LevelBomb;

 private:
  friend class Bomb;
  engine::Sequence InitializationEnding();
  void SetupRealMaterial();
  void RecolourTree(engine::GameObject& object);
  void ApplyUnitLevelStats(const UnitLevel& unitLevel);
  void SetupTierObject(int level);
  void SetupTierObject();
  void BecomeReady();
  // The values written (Animated, below), made empty first if they no longer hold.
  struct Written;
  Written& Remembered();
  void SetAttackFlag(bool value);
  void ClearAttackTrigger();

  // What the fight reads every frame comes first, near the unit's start; what it reads seldom after.
  int MaxHealth = 0;
  engine::Ref<engine::Image> HealthBar;
  engine::Ref<Unit> Target;
  bool Ready = false;
  bool Dead = false;
  // What the unit last gave its animator's Velocity, Attack flag and Attack trigger (the ids below),
  // which only it writes through those ids: a value they hold already is not written again (nor
  // the animator looked up), as long as nothing else changed any animator's values
  // (Animator::ValueChanges(): a write by name, a controller taken up). The trigger is only known
  // cleared: a transition that uses it clears it too.
  struct Written {
    uint64_t Changes = UINT64_MAX;
    std::optional<float> Velocity;
    std::optional<bool> AttackFlag;
    bool AttackCleared = false;
  };
  Written Animated;
  // The placements of the last turn to face a target: from, to, the parent's rotation and the
  // local rotation the turn left.
  struct Facing {
    glm::vec3 Here{0.0f};
    glm::vec3 Point{0.0f};
    glm::quat Carried{1, 0, 0, 0};
    glm::quat Local{1, 0, 0, 0};
  };
  Facing FacedFor;
  bool Faced = false;
  // What the health bar's fill was last set from: the bar (its reference's identity), the health
  // and the most health. Slot 0 is no bar.
  struct Fill {
    uint32_t Bar = 0;
    uint32_t BarGeneration = 0;
    int Health = 0;
    int Most = 0;
  };
  Fill Filled;
  const Bomb* RangeOf = nullptr;  // the bomb whose UnitsInRange() holds this unit (Bomb keeps it)
  // The animator's parameters that the fight sets every frame, looked up by name once.
  engine::AnimatorParameterId VelocityParameter{"Velocity", engine::AnimatorParameterType::Float};
  engine::AnimatorParameterId AttackTrigger{"Attack", engine::AnimatorParameterType::Trigger};
  engine::AnimatorParameterId AttackFlag{"Attack", engine::AnimatorParameterType::Bool};
  engine::AnimatorParameterId DeathTrigger{"Death", engine::AnimatorParameterType::Trigger};
  engine::AnimatorParameterId DeathIndex{"DeathAnimationIndex", engine::AnimatorParameterType::Int};
  UnitType Kind = UnitType::FIGHTER;
  float DeathTime = 0;
  std::vector<engine::Ref<engine::GameObject>> TierObjects;
  engine::Ref<engine::GameObject> PlusEnergyCanvas;
  engine::Ref<engine::Text> PlusEnergyText;
  engine::Ref<engine::Transform> CurrentTierObject;

 public:
  // Raises `event` on each live unit of `units` through `raise`, in the list's order. Walked by
  // index, so a listener that adds to the list cannot leave it on freed storage; the units, their
  // events' lists and listeners lie scattered over the heap, so the walk asks for them a few units
  // ahead, each in the order a raise reads them.
  template <class... Args, class Raise>
  static void RaiseOnEach(const std::vector<engine::Ref<Unit>>& units, engine::Event<Args...> Unit::*event,
                          Raise&& raise) {
    constexpr size_t AHEAD = 4;
    for (size_t i = 0; i < units.size(); ++i) {
      if (i + 3 * AHEAD < units.size())
        if (const Unit* ahead = units[i + 3 * AHEAD].Get()) {
          __builtin_prefetch(&(ahead->*event));
          __builtin_prefetch(&ahead->Target);
        }
      if (i + 2 * AHEAD < units.size())
        if (const Unit* ahead = units[i + 2 * AHEAD].Get()) (ahead->*event).PrefetchList();
      if (i + AHEAD < units.size())
        if (const Unit* ahead = units[i + AHEAD].Get()) (ahead->*event).PrefetchFirstListener();
      if (Unit* unit = units[i].Get()) raise(unit->*event);
    }
  }

  engine::Event<> OnTargetKilled;
  engine::Event<Unit*> OnUnitKilledCheckTargetStatus;
  engine::Event<> OnUnitInstantiatedChangeFocus;
};

}  // namespace quorvel
