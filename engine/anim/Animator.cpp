/*
 * Runs a state machine per object from a shared AnimatorController, which holds the states,
 * transitions and parameter defaults, while the Animator holds its own values, current state and
 * time. Ready ties the two together and is called before values are written or a step is taken, so
 * a controller assigned late is picked up then. Advance moves the time, takes at most one
 * transition and writes the pose of the resulting state. Parameters set between steps take effect
 * in the next Advance.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimationClipAsset.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

void Animator::Awake() { Ready(); }

void Animator::OnEnable() { World::Current().Service<AnimationSystem>().Add(*this); }

void Animator::OnDisable() {
  if (auto* s = World::Current().FindService<AnimationSystem>()) s->Remove(*this);
}

// Compares the controller with the one last taken up. Any change, to null included, drops the
// values, poses and state; a new controller then starts from its defaults in its default state.
// Returns false when there is no controller.
bool Animator::Ready() {
  const AnimatorController* c = Controller.Get();
  if (c == Bound) return Bound != nullptr;
  ++OutsideChanges;
  Bound = c;
  ValueCount = 0;
  FarValues.clear();
  Poses.clear();
  StateIndex = -1;
  if (!c) return false;
  const std::vector<AnimatorParameter>& parameters = c->Parameters();
  ValueCount = static_cast<uint32_t>(parameters.size());
  // Larger parameter sets need room in FarValues before the loop below writes the defaults through
  // Value.
  if (ValueCount > NEAR_VALUES) FarValues.resize(ValueCount);
  for (size_t i = 0; i < parameters.size(); ++i) Value(static_cast<int>(i)) = parameters[i].Default;
  // One entry per state, indexed by StateIndex in Pose.
  Poses.resize(c->States().size());
  Enter(c->DefaultState());
  return true;
}

AnimatorValue* Animator::Find(std::string_view name, AnimatorParameterType type) {
  if (!Ready()) return nullptr;
  const int i = Bound->FindParameter(name, type);
  return i < 0 ? nullptr : &Value(i);
}

const AnimatorValue* Animator::Find(std::string_view name, AnimatorParameterType type) const {
  const AnimatorController* c = Controller.Get();
  if (!c) return nullptr;
  const int i = c->FindParameter(name, type);
  if (i < 0) return nullptr;
  // Not yet taken up: the values are still the controller's defaults.
  return c == Bound ? &Value(i) : &c->Parameters()[i].Default;
}

// Looks the name up once per controller and keeps the index in the id. A failed lookup is kept
// too, as a negative index, so a missing parameter costs no further search until the id meets
// another controller.
AnimatorValue* Animator::Find(AnimatorParameterId& id) {
  if (!Ready()) return nullptr;
  if (id.FoundIn != Bound) {
    id.Index = Bound->FindParameter(id.Name, id.Type);
    id.FoundIn = Bound;
  }
  return id.Index < 0 ? nullptr : &Value(id.Index);
}

// A name the controller lacks, or has with another type, is ignored without an error.
void Animator::SetFloat(std::string_view name, float value) {
  ++OutsideChanges;
  if (AnimatorValue* v = Find(name, AnimatorParameterType::Float)) v->Float = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  ++OutsideChanges;
  if (AnimatorValue* v = Find(name, AnimatorParameterType::Int)) v->Int = value;
}
void Animator::SetBool(std::string_view name, bool value) {
  ++OutsideChanges;
  if (AnimatorValue* v = Find(name, AnimatorParameterType::Bool)) v->Bool = value;
}
// The trigger stays set until a transition that tests it is taken or ResetTrigger clears it.
void Animator::SetTrigger(std::string_view name) {
  ++OutsideChanges;
  if (AnimatorValue* v = Find(name, AnimatorParameterType::Trigger)) v->Bool = true;
}
void Animator::ResetTrigger(std::string_view name) {
  ++OutsideChanges;
  if (AnimatorValue* v = Find(name, AnimatorParameterType::Trigger)) v->Bool = false;
}

// Find(id) searches by the id's own type, so without this check a float could be written to a
// parameter of another type.
void Animator::SetFloat(AnimatorParameterId& id, float value) {
  if (id.Type != AnimatorParameterType::Float) return;
  if (AnimatorValue* v = Find(id)) v->Float = value;
}
void Animator::SetInteger(AnimatorParameterId& id, int value) {
  if (id.Type != AnimatorParameterType::Int) return;
  if (AnimatorValue* v = Find(id)) v->Int = value;
}
void Animator::SetBool(AnimatorParameterId& id, bool value) {
  if (id.Type != AnimatorParameterType::Bool) return;
  if (AnimatorValue* v = Find(id)) v->Bool = value;
}
void Animator::SetTrigger(AnimatorParameterId& id) {
  if (id.Type != AnimatorParameterType::Trigger) return;
  if (AnimatorValue* v = Find(id)) v->Bool = true;
}
void Animator::ResetTrigger(AnimatorParameterId& id) {
  if (id.Type != AnimatorParameterType::Trigger) return;
  if (AnimatorValue* v = Find(id)) v->Bool = false;
}

float Animator::GetFloat(std::string_view name) const {
  const AnimatorValue* v = Find(name, AnimatorParameterType::Float);
  return v ? v->Float : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
  const AnimatorValue* v = Find(name, AnimatorParameterType::Int);
  return v ? v->Int : 0;
}
bool Animator::GetBool(std::string_view name) const {
  const AnimatorValue* v = Find(name, AnimatorParameterType::Bool);
  return v && v->Bool;
}
bool Animator::GetTrigger(std::string_view name) const {
  const AnimatorValue* v = Find(name, AnimatorParameterType::Trigger);
  return v && v->Bool;
}

std::string_view Animator::CurrentStateName() const {
  const AnimatorController* c = Controller.Get();
  if (!c) return {};
  // Before the controller is taken up, the state it will start in is reported.
  return c->States()[c == Bound ? StateIndex : c->DefaultState()].Name;
}

// Not wrapped for looping states: with a length of 0.8, a StateTime of 1.2 reads 1.5, halfway
// through the second pass.
float Animator::NormalizedTime() const {
  const AnimatorController* c = Controller.Get();
  if (!c || c != Bound) return 0.0f;
  return StateTime / c->States()[StateIndex].Length();
}

void Animator::Enter(int state) {
  StateIndex = state;
  StateTime = 0.0f;
  // Below any exit point from 0 up, so that an exit time of 0 counts as passed in the first step;
  // starting from 0, a looping state would miss it until the next pass.
  LastNormalized = -1.0f;
}

// Both are asked of every transition from "Any State" for every animator every frame, and are
// inline in the step.
inline bool Animator::Holds(const AnimatorCondition& c) const {
  const AnimatorValue& v = Value(c.Parameter);
  switch (c.Mode) {
    case AnimatorConditionMode::Greater:
      return v.Float > c.Threshold;
    case AnimatorConditionMode::Less:
      return v.Float < c.Threshold;
    case AnimatorConditionMode::Equals:
      return v.Int == c.Value;
    case AnimatorConditionMode::NotEquals:
      return v.Int != c.Value;
    case AnimatorConditionMode::True:
      return v.Bool;
    case AnimatorConditionMode::False:
      return !v.Bool;
    case AnimatorConditionMode::Trigger:
      return v.Bool;
  }
  return false;
}

// Without looping, the exit time stays open once reached. A looping state opens it only in the
// step that crosses it: with exit time 0.75, a step from 1.5 to 1.9 crosses 1.75 and passes, while
// one from 1.8 to 1.9 does not. The conditions must all hold as well, and an empty list holds.
inline bool Animator::CanTake(const AnimatorTransition& t, const AnimatorState& from, float before, float after) const {
  if (t.HasExitTime) {
    if (after < t.ExitTime) return false;
    if (from.Loop) {
      // The latest exit point reached so far; it must lie within this step.
      const float point = t.ExitTime + std::floor(after - t.ExitTime);
      if (point <= before) return false;
    }
  }
  for (const AnimatorCondition& c : t.Conditions)
    if (!Holds(c)) return false;
  return true;
}

void Animator::Advance(float deltaTime) {
  if (!Ready()) return;
  const AnimatorState& state = Bound->States()[StateIndex];
  // The clip is looked up once for the step and once more only for a new state.
  const AnimationClipAsset* clip = state.Clip.Get();
  StateTime += deltaTime * state.Speed;
  const float before = LastNormalized;
  const float after = StateTime / AnimatorState::LengthOf(clip);
  // Stored before any transition is taken, because Enter resets it to -1 for the new state and a
  // later write would undo that.
  LastNormalized = after;

  // The first that can be taken: those from "Any State", then the state's own.
  const AnimatorTransition* taken = nullptr;
  // A terminal state ignores the "Any State" transitions but can still leave through its own.
  if (!state.Terminal)
    for (const AnimatorTransition& t : Bound->AnyStateTransitions())
      if (CanTake(t, state, before, after)) {
        taken = &t;
        break;
      }
  if (!taken)
    for (const AnimatorTransition& t : state.Transitions)
      if (CanTake(t, state, before, after)) {
        taken = &t;
        break;
      }
  if (taken) {
    // Only the triggers of the transition taken are used up; those tested by refused transitions
    // stay set for later steps.
    for (const AnimatorCondition& c : taken->Conditions)
      if (c.Mode == AnimatorConditionMode::Trigger) Value(c.Parameter).Bool = false;
    Enter(taken->To);
    const AnimatorState& entered = Bound->States()[StateIndex];
    // The new state is posed at time 0 in this same step. Time left over from the old state is not
    // carried across.
    Pose(entered, entered.Clip.Get());
    return;
  }
  Pose(state, clip);
}

void Animator::Pose(const AnimatorState& state, const AnimationClipAsset* clip) {
  // A state without a clip still keeps time and takes transitions; it just leaves the object's
  // pose as it was.
  if (!clip || !gameObject()) return;
  const float length = clip->Clip.Length();
  // A state that does not loop holds its clip's last pose; the clip's own time would read the very
  // end of a looping clip as its start.
  const float t = state.Loop ? std::fmod(StateTime, length) : std::min(StateTime, std::nextafter(length, 0.0f));
  // Uses the current state's entry, so Enter must have run before a new state is posed.
  Poses[StateIndex].Apply(*gameObject(), clip->Clip, t);
}

}  // namespace engine
