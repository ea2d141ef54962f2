#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipTargets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

// A parameter named once, for the animator's setters that take it: the search by name and type is
// made again only when the animator it is used with runs another controller than at the last use.
// A unit sets the same few parameters every frame; each keeps its own ids.
class AnimatorParameterId {
 public:
  constexpr AnimatorParameterId(std::string_view name, AnimatorParameterType type) : Type(type), Name(name) {}

 private:
  friend class Animator;
  // The three read at every use first; the name only when the controller is another.
  AnimatorParameterType Type;
  int Index = -1;  // in FoundIn's parameters; -1: none of that name and type
  const AnimatorController* FoundIn = nullptr;
  std::string_view Name;  // the caller's text, which outlives the id (a literal)
};

// Runs an animator controller on a scene object: it keeps its own parameter values and current
// state, and every frame (the animation step, with game time) advances the state, takes at most one
// transition and poses the object's tree with the current state's clip, if it has one.
//
// A transition is looked for after the state's time has advanced: first those from "Any State"
// (unless the state is terminal), then the state's own, each list in file order. An exit time is a
// point of normalised time. A state that does not loop offers it from the moment it is reached on;
// a looping state offers it once per pass (exitTime, exitTime + 1, ...), in the step that reaches
// or crosses it. The new state starts at time 0 and is posed at once.
//
// Parameters are set by name and type. A name the controller does not declare for that type is
// ignored and reads as 0 or false, as the game expects of its engine: game code sets the same names
// on every unit and does not check. Without a controller the animator does nothing.
class Animator : public Behaviour {
 public:
  Ref<AnimatorController> Controller;

  template <class V>
  void Fields(V& v) {
    v("controller", Controller);
  }

  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  void SetBool(std::string_view name, bool value);
  // Sets a trigger until a transition uses it or ResetTrigger clears it.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  // The same, for a parameter named by an id.
  void SetFloat(AnimatorParameterId& id, float value);
  void SetInteger(AnimatorParameterId& id, int value);
  void SetBool(AnimatorParameterId& id, bool value);
  void SetTrigger(AnimatorParameterId& id);
  void ResetTrigger(AnimatorParameterId& id);
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool GetBool(std::string_view name) const;
  // Whether the trigger is set and not yet used.
  bool GetTrigger(std::string_view name) const;

  // Counts, over every animator, the changes of parameter values that no id made: writes by name,
  // and the defaults taken up with a controller. Whoever alone writes a parameter through its id may
  // leave out writing a value it gave, while this count stays what it was then.
  static uint64_t ValueChanges() { return OutsideChanges; }

  // The current state's name; empty without a controller.
  std::string_view CurrentStateName() const;
  bool IsInState(std::string_view name) const { return Controller && CurrentStateName() == name; }
  // Passes through the current state since it was entered: 0 on entry, 1 after one length of its
  // clip (1 second without a clip) at its speed; grows past 1 and keeps growing in a looping state.
  float NormalizedTime() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Called by the animation system each frame with the frame's game seconds.
  void Advance(float deltaTime);
  // Asks for the memory that Advance reads (the controller, the state, the values), ahead of a walk
  // over many animators.
  void PrefetchState() const {
    __builtin_prefetch(&Controller);
    __builtin_prefetch(&NearValues[NEAR_VALUES - 1]);
  }

 private:
  // Takes up the controller when it is new (or has changed): defaults, default state.
  bool Ready();
  AnimatorValue* Find(std::string_view name, AnimatorParameterType type);
  const AnimatorValue* Find(std::string_view name, AnimatorParameterType type) const;
  AnimatorValue* Find(AnimatorParameterId& id);
  bool Holds(const AnimatorCondition& c) const;
  bool CanTake(const AnimatorTransition& t, const AnimatorState& from, float before, float after) const;
  void Enter(int state);
  // Poses the tree in the current state, `state`, whose clip is `clip` (null: none, or gone).
  void Pose(const AnimatorState& state, const AnimationClipAsset* clip);

  // The value of the controller's parameter `i`.
  AnimatorValue& Value(int i) { return ValueCount <= NEAR_VALUES ? NearValues[i] : FarValues[i]; }
  const AnimatorValue& Value(int i) const { return ValueCount <= NEAR_VALUES ? NearValues[i] : FarValues[i]; }

  // What every step reads lies together: the controller, the state and the parameter values. A
  // controller's values, one per parameter, are kept inside the animator when they are few (a
  // unit's are five), in a block of their own otherwise.
  static constexpr size_t NEAR_VALUES = 6;
  static inline uint64_t OutsideChanges = 0;
  const AnimatorController* Bound = nullptr;
  int StateIndex = -1;
  float StateTime = 0.0f;        // clip seconds since the state was entered
  float LastNormalized = -1.0f;  // before the state's first step: below every exit time
  uint32_t ValueCount = 0;
  std::array<AnimatorValue, NEAR_VALUES> NearValues{};
  std::vector<AnimatorValue> FarValues;
  std::vector<ClipTargets> Poses;  // one per controller state
};

}  // namespace engine
