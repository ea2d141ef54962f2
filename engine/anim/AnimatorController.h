#pragma once
// An animator's state machine as data: parameters with their defaults, states, a default state and
// the transitions between states. Loaded from a ".controller" file (JSON) through the asset
// database and shared by every animator that names it; never changed after loading.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/assets/Asset.h"
#include "engine/core/Ref.h"

namespace engine {

class AssetDatabase;

// A parameter is known by its name and its type together: one name may be given to two parameters
// of different types (a unit has a trigger "Attack" and a bool "Attack").
enum class AnimatorParameterType : std::uint8_t { Float, Int, Bool, Trigger };

// The value of one parameter; the member of its type is the one in use.
struct AnimatorValue {
  float Float = 0.0f;
  int Int = 0;
  bool Bool = false;  // bools, and triggers (set and not yet used)
};

struct AnimatorParameter {
  std::string Name;
  AnimatorParameterType Type = AnimatorParameterType::Float;
  AnimatorValue Default;
};

// Greater and Less test a float, Equals and NotEquals an int, True and False a bool, Trigger a
// trigger.
enum class AnimatorConditionMode : std::uint8_t { Greater, Less, Equals, NotEquals, True, False, Trigger };

struct AnimatorCondition {
  int Parameter = 0;  // index into the controller's parameters
  AnimatorConditionMode Mode = AnimatorConditionMode::Trigger;
  float Threshold = 0.0f;  // Greater, Less
  int Value = 0;           // Equals, NotEquals
};

// Taken when every condition holds and, with an exit time, once the state's normalised time has
// reached it. Taking a transition uses up the triggers among its conditions.
struct AnimatorTransition {
  int To = 0;  // index into the controller's states
  std::vector<AnimatorCondition> Conditions;
  bool HasExitTime = false;
  float ExitTime = 1.0f;  // normalised time of the source state, >= 0
};

struct AnimatorState {
  // How long a state without a clip lasts for its normalised time and exit times.
  static constexpr float EmptyStateLength = 1.0f;

  std::string Name;
  Ref<AnimationClipAsset> Clip;  // none: the state poses nothing
  float Speed = 1.0f;            // clip seconds per game second, >= 0
  bool Loop = false;
  bool Terminal = false;                        // no transition leaves it, not even one from "Any State"
  std::vector<AnimatorTransition> Transitions;  // in file order: the first that can be taken is

  // Seconds of one pass through the state: the clip's length, or EmptyStateLength. The static
  // form takes the clip already looked up.
  float Length() const { return LengthOf(Clip.Get()); }
  static float LengthOf(const AnimationClipAsset* clip);
};

class AnimatorController : public Asset {
 public:
  // File format:
  //   { "parameters": [ { "name": "Velocity", "type": "Float", "default": 0 },
  //                     { "name": "Attack", "type": "Trigger" } ],
  //     "states": [ { "name": "Idle", "clip": "@clips/idle.clip", "speed": 1, "loop": true },
  //                 { "name": "Death1", "terminal": true } ],
  //     "defaultState": "Idle",
  //     "transitions": [ { "from": "Any State", "to": "Death1", "hasExitTime": false, "exitTime": 1,
  //                        "conditions": [ { "parameter": "Death", "mode": "Trigger" } ] } ] }
  // Parameter types: "Float", "Int", "Bool", "Trigger"; "default" (a number, an integer, a boolean;
  // none for a trigger) is optional and otherwise 0 or false. Every state needs a unique "name";
  // "clip" ("@path" of a .clip asset), "speed" (default 1), "loop" (default: the clip's own flag,
  // false without a clip) and "terminal" (default false) are optional. "defaultState" is required.
  // A transition goes "from" a state or from "Any State" (checked before the state's own, in every
  // state that is not terminal) "to" a state. Condition modes: "Greater", "Less" (with a number
  // "threshold", on a float), "Equals", "NotEquals" (with an integer "threshold", on an int),
  // "True", "False" (on a bool), "Trigger" (on a trigger). A transition from "Any State" needs at
  // least one condition. Anything else, an unknown parameter, state or field, is refused with a
  // ContentError naming the file and the field.
  static std::unique_ptr<AnimatorController> Load(AssetDatabase& database, const std::string& path);
  static std::unique_ptr<AnimatorController> Parse(std::string_view json, const std::string& path,
                                                   AssetDatabase& database);

  const std::vector<AnimatorParameter>& Parameters() const { return Params; }
  const std::vector<AnimatorState>& States() const { return AllStates; }
  const std::vector<AnimatorTransition>& AnyStateTransitions() const { return AnyState; }
  int DefaultState() const { return EntryState; }

  // Index of the parameter of that name and type; -1 when there is none.
  int FindParameter(std::string_view name, AnimatorParameterType type) const;
  // Index of the state of that name; -1 when there is none.
  int FindState(std::string_view name) const;

 private:
  friend struct ControllerParser;
  std::vector<AnimatorParameter> Params;
  std::vector<AnimatorState> AllStates;
  std::vector<AnimatorTransition> AnyState;
  int EntryState = 0;
};

}  // namespace engine
