#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

void Animator::Awake() { Ready(); }

void Animator::OnEnable() { World::Current().Service<AnimationSystem>().Add(*this); }

void Animator::OnDisable() {
  if (auto* s = World::Current().FindService<AnimationSystem>()) s->Remove(*this);
}

bool Animator::Ready() {
  const AnimatorController* c = controller.Get();
  if (c == bound) return bound != nullptr;
  bound = c;
  values.clear();
  poses.clear();
  current = -1;
  if (!c) return false;
  for (const AnimatorParameter& p : c->Parameters()) values.push_back(p.Default);
  poses.resize(c->States().size());
  Enter(c->DefaultState());
  return true;
}

AnimatorValue* Animator::Find(std::string_view name, AnimatorParameterType type) {
  if (!Ready()) return nullptr;
  const int i = bound->FindParameter(name, type);
  return i < 0 ? nullptr : &values[i];
}

const AnimatorValue* Animator::Find(std::string_view name, AnimatorParameterType type) const {
  const AnimatorController* c = controller.Get();
  if (!c) return nullptr;
  const int i = c->FindParameter(name, type);
  if (i < 0) return nullptr;
  // Not yet taken up: the values are still the controller's defaults.
  return c == bound ? &values[i] : &c->Parameters()[i].Default;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (AnimatorValue* v = Find(name, AnimatorParameterType::Float)) v->Float = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (AnimatorValue* v = Find(name, AnimatorParameterType::Int)) v->Int = value;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (AnimatorValue* v = Find(name, AnimatorParameterType::Bool)) v->Bool = value;
}
void Animator::SetTrigger(std::string_view name) {
  if (AnimatorValue* v = Find(name, AnimatorParameterType::Trigger)) v->Bool = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (AnimatorValue* v = Find(name, AnimatorParameterType::Trigger)) v->Bool = false;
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
  const AnimatorController* c = controller.Get();
  if (!c) return {};
  return c->States()[c == bound ? current : c->DefaultState()].name;
}

float Animator::NormalizedTime() const {
  const AnimatorController* c = controller.Get();
  if (!c || c != bound) return 0.0f;
  return stateTime / c->States()[current].Length();
}

void Animator::Enter(int state) {
  current = state;
  stateTime = 0.0f;
  lastNormalized = -1.0f;
}

bool Animator::Holds(const AnimatorCondition& c) const {
  const AnimatorValue& v = values[c.parameter];
  switch (c.mode) {
    case AnimatorConditionMode::Greater:
      return v.Float > c.threshold;
    case AnimatorConditionMode::Less:
      return v.Float < c.threshold;
    case AnimatorConditionMode::Equals:
      return v.Int == c.value;
    case AnimatorConditionMode::NotEquals:
      return v.Int != c.value;
    case AnimatorConditionMode::True:
      return v.Bool;
    case AnimatorConditionMode::False:
      return !v.Bool;
    case AnimatorConditionMode::Trigger:
      return v.Bool;
  }
  return false;
}

bool Animator::CanTake(const AnimatorTransition& t, const AnimatorState& from, float before, float after) const {
  if (t.hasExitTime) {
    if (after < t.exitTime) return false;
    if (from.loop) {
      // The latest exit point reached so far; it must lie within this step.
      const float point = t.exitTime + std::floor(after - t.exitTime);
      if (point <= before) return false;
    }
  }
  for (const AnimatorCondition& c : t.conditions)
    if (!Holds(c)) return false;
  return true;
}

void Animator::Advance(float deltaTime) {
  if (!Ready()) return;
  const AnimatorState& state = bound->States()[current];
  stateTime += deltaTime * state.speed;
  const float before = lastNormalized;
  const float after = stateTime / state.Length();
  lastNormalized = after;

  const AnimatorTransition* taken = nullptr;
  if (!state.terminal)
    for (const AnimatorTransition& t : bound->AnyStateTransitions())
      if (!taken && CanTake(t, state, before, after)) taken = &t;
  for (const AnimatorTransition& t : state.transitions)
    if (!taken && CanTake(t, state, before, after)) taken = &t;
  if (taken) {
    for (const AnimatorCondition& c : taken->conditions)
      if (c.mode == AnimatorConditionMode::Trigger) values[c.parameter].Bool = false;
    Enter(taken->to);
  }
  Pose();
}

void Animator::Pose() {
  const AnimatorState& state = bound->States()[current];
  if (!state.clip || !gameObject()) return;
  const float length = state.Length();
  // A state that does not loop holds its clip's last pose; the clip's own time would read the very
  // end of a looping clip as its start.
  const float t = state.loop ? std::fmod(stateTime, length) : std::min(stateTime, std::nextafter(length, 0.0f));
  poses[current].Apply(*gameObject(), state.clip->clip, t);
}

}  // namespace engine
