/*
 * Builds an AnimatorController from JSON text and provides its lookups by name. Load reads the
 * text and passes it to Parse, which lets a ControllerParser fill a new controller. The parser
 * reads parameters, then states, then the default state and the transitions, because the later
 * parts name the earlier ones and are stored as indices into their lists. Checks report through
 * Refuse and rely on it not returning: the code after each one uses the value as valid.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/internal/ContentJson.h"

namespace engine {

namespace {

using namespace content_json;

// Accepted only as the "from" of a transition; ReadState refuses it as a state's name, so the word
// cannot mean two things there.
constexpr const char* ANY_STATE = "Any State";

struct TypeName {
  const char* Name;
  AnimatorParameterType Type;
};
// Compared exactly, case included, so "float" is refused. NameOf reads the same table the other
// way for messages.
constexpr TypeName TYPES[] = {{"Float", AnimatorParameterType::Float},
                              {"Int", AnimatorParameterType::Int},
                              {"Bool", AnimatorParameterType::Bool},
                              {"Trigger", AnimatorParameterType::Trigger}};

// On is the parameter type that the mode tests; ReadCondition needs it to choose between
// parameters that share a name.
struct ModeName {
  const char* Name;
  AnimatorConditionMode Mode;
  AnimatorParameterType On;
};
constexpr ModeName MODES[] = {{"Greater", AnimatorConditionMode::Greater, AnimatorParameterType::Float},
                              {"Less", AnimatorConditionMode::Less, AnimatorParameterType::Float},
                              {"Equals", AnimatorConditionMode::Equals, AnimatorParameterType::Int},
                              {"NotEquals", AnimatorConditionMode::NotEquals, AnimatorParameterType::Int},
                              {"True", AnimatorConditionMode::True, AnimatorParameterType::Bool},
                              {"False", AnimatorConditionMode::False, AnimatorParameterType::Bool},
                              {"Trigger", AnimatorConditionMode::Trigger, AnimatorParameterType::Trigger}};

// The empty string is reached only by a type without a row in TYPES, so a new enum value needs a
// row there.
const char* NameOf(AnimatorParameterType type) {
  for (const TypeName& t : TYPES)
    if (t.Type == type) return t.Name;
  return "";
}

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF, which a plain char can hold for bytes outside ASCII.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The type is tested first, since get<std::string> throws the JSON library's own exception on any
// other kind of value.
std::string Text(const Json& value, const std::string& field) {
  if (!value.is_string() || value.get<std::string>().empty()) Refuse(field, "must be a non-empty string");
  return value.get<std::string>();
}

// The fallback is for an absent field only; a present value that is not a boolean, such as 0 or 1,
// is refused.
bool Flag(const Json& object, const char* name, const std::string& where, bool fallback) {
  const Json* value = Optional(object, name);
  if (!value) return fallback;
  if (!value->is_boolean()) Refuse(FieldPath(where, name), "must be true or false");
  return value->get<bool>();
}

// A number written with a fraction or exponent, such as 3.0, is held as a floating-point value and
// refused even when it is whole.
int Integer(const Json& value, const std::string& field) {
  if (!value.is_number_integer()) Refuse(field, "must be an integer");
  // The parser holds non-negative integers as unsigned. Capping before the cast keeps large ones
  // positive: 18446744073709551615 becomes INT64_MAX and fails the range check below, where a
  // plain cast would give -1 and pass it.
  const int64_t v = value.is_number_unsigned()
                        ? static_cast<int64_t>(std::min<uint64_t>(value.get<uint64_t>(), INT64_MAX))
                        : value.get<int64_t>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    Refuse(field, "must lie within the range of an integer");
  return static_cast<int>(v);
}

// An absent optional list yields the shared empty array, so callers loop without a null test.
// Otherwise the result refers into `object` and is valid only as long as that is.
const Json& List(const Json& object, const char* name, const std::string& where, bool required) {
  static const Json empty = Json::array();
  const Json* value = required ? &Required(object, name, where) : Optional(object, name);
  if (!value) return empty;
  if (!value->is_array()) Refuse(FieldPath(where, name), "must be an array");
  return *value;
}

// `i` must be below the list's size: the const operator[] does not check it.
const Json& Entry(const Json& list, size_t i, const std::string& field) {
  if (!list[i].is_object()) Refuse(IndexPath(field, i), "must be an object");
  return list[i];
}

}  // namespace

// A null clip counts as a pass of 1 second, so normalised time still has a length to be measured
// against.
float AnimatorState::LengthOf(const AnimationClipAsset* clip) { return clip ? clip->Clip.Length() : EmptyStateLength; }

// Both must match: with a trigger "Attack" at 0 and a bool "Attack" at 1, asking for the bool
// gives 1. ReadParameter refuses a second parameter with the same pair, so the first match is the
// only one.
int AnimatorController::FindParameter(std::string_view name, AnimatorParameterType type) const {
  for (size_t i = 0; i < Params.size(); ++i)
    if (Params[i].Type == type && Params[i].Name == name) return static_cast<int>(i);
  return -1;
}

// During parsing this sees only the states read so far, which is how ReadState detects a repeated
// name.
int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < AllStates.size(); ++i)
    if (AllStates[i].Name == name) return static_cast<int>(i);
  return -1;
}

// Holds references only, so it must not outlive the controller, path or database. Read appends to
// the controller's lists and therefore expects a fresh one.
struct ControllerParser {
  AnimatorController& Out;
  const std::string& Path;
  AssetDatabase& Database;

  void Read(const Json& root) {
    if (!root.is_object()) Refuse("", "must be a JSON object");
    // GENERATED_BY is let through here but not read.
    OnlyFields(root, "", {"parameters", "states", "defaultState", "transitions", GENERATED_BY});
    const Json& parameters = List(root, "parameters", "", false);
    for (size_t i = 0; i < parameters.size(); ++i)
      ReadParameter(Entry(parameters, i, "parameters"), IndexPath("parameters", i));
    const Json& states = List(root, "states", "", true);
    if (states.empty()) Refuse("states", "must list at least one state");
    for (size_t i = 0; i < states.size(); ++i) ReadState(Entry(states, i, "states"), IndexPath("states", i));
    // All states are in the list by now, so the default state and both ends of a transition may
    // name any of them, wherever it stands in the file.
    Out.EntryState = StateIndex(Required(root, "defaultState", ""), "defaultState");
    const Json& transitions = List(root, "transitions", "", false);
    for (size_t i = 0; i < transitions.size(); ++i)
      ReadTransition(Entry(transitions, i, "transitions"), IndexPath("transitions", i));
  }

  void ReadParameter(const Json& p, const std::string& where) {
    OnlyFields(p, where, {"name", "type", "default"});
    AnimatorParameter parameter;
    parameter.Name = Text(Required(p, "name", where), where + ".name");
    const std::string type = Text(Required(p, "type", where), where + ".type");
    const auto known =
        std::find_if(std::begin(TYPES), std::end(TYPES), [&](const TypeName& t) { return type == t.Name; });
    if (known == std::end(TYPES)) Refuse(where + ".type", "\"" + type + "\" is not one of Float, Int, Bool, Trigger");
    parameter.Type = known->Type;
    // The same name with another type passes. The same name and type is refused, because
    // FindParameter could never reach the second one.
    if (Out.FindParameter(parameter.Name, parameter.Type) >= 0)
      Refuse(where + ".name", "a " + Lower(type) + " parameter \"" + parameter.Name + "\" is declared already");
    // Only the member belonging to the type is written; without a default it keeps its initial 0
    // or false.
    if (const Json* value = Optional(p, "default")) {
      const std::string field = where + ".default";
      switch (parameter.Type) {
        case AnimatorParameterType::Float:
          parameter.Default.Float = FiniteNumber(*value, field);
          break;
        case AnimatorParameterType::Int:
          parameter.Default.Int = Integer(*value, field);
          break;
        case AnimatorParameterType::Bool:
          if (!value->is_boolean()) Refuse(field, "must be true or false");
          parameter.Default.Bool = value->get<bool>();
          break;
        // Any default is refused here, even false.
        case AnimatorParameterType::Trigger:
          Refuse(field, "a trigger has no default: it starts unset");
      }
    }
    Out.Params.push_back(std::move(parameter));
  }

  void ReadState(const Json& s, const std::string& where) {
    OnlyFields(s, where, {"name", "clip", "speed", "loop", "terminal"});
    AnimatorState state;
    state.Name = Text(Required(s, "name", where), where + ".name");
    if (state.Name == ANY_STATE) Refuse(where + ".name", "\"Any State\" is the name of every state in transitions");
    if (Out.FindState(state.Name) >= 0) Refuse(where + ".name", "a state \"" + state.Name + "\" is listed already");
    if (const Json* clip = Optional(s, "clip")) {
      const std::string field = where + ".clip";
      const std::string reference = Text(*clip, field);
      if (reference[0] != '@') Refuse(field, "an asset reference starts with '@', found \"" + reference + "\"");
      // The leading '@' is dropped: "@clips/idle.clip" is loaded as "clips/idle.clip".
      Object& asset = Database.Load(reference.substr(1), typeid(AnimationClipAsset), Path, field);
      auto* typed = dynamic_cast<AnimationClipAsset*>(&asset);
      if (!typed) Refuse(field, "\"" + reference + "\" is not an animation clip");
      state.Clip = typed;
    }
    if (const Json* speed = Optional(s, "speed")) {
      state.Speed = FiniteNumber(*speed, where + ".speed");
      if (state.Speed < 0.0f) Refuse(where + ".speed", "must be 0 or more");
    }
    // Must come after the clip is read, whose own flag is the default. A looping clip with "loop":
    // false gives a state that does not loop.
    state.Loop = Flag(s, "loop", where, state.Clip && state.Clip->Clip.Loops());
    state.Terminal = Flag(s, "terminal", where, false);
    // Added last, so the duplicate check above cannot find the state itself.
    Out.AllStates.push_back(std::move(state));
  }

  // "Any State" is never in the list, so it is refused as a default state or as the target of a
  // transition.
  int StateIndex(const Json& value, const std::string& field) const {
    const std::string name = Text(value, field);
    const int index = Out.FindState(name);
    if (index < 0) Refuse(field, "no state named \"" + name + "\"");
    return index;
  }

  void ReadTransition(const Json& t, const std::string& where) {
    OnlyFields(t, where, {"from", "to", "conditions", "hasExitTime", "exitTime"});
    const Json& fromValue = Required(t, "from", where);
    const bool fromAny = fromValue.is_string() && fromValue.get<std::string>() == ANY_STATE;
    // -1 stands for "Any State" and must not be used as an index; the uses of `from` below are
    // guarded against it.
    const int from = fromAny ? -1 : StateIndex(fromValue, where + ".from");
    if (from >= 0 && Out.AllStates[from].Terminal)
      Refuse(where + ".from", "\"" + Out.AllStates[from].Name + "\" is terminal: no transition leaves it");
    AnimatorTransition transition;
    transition.To = StateIndex(Required(t, "to", where), where + ".to");
    transition.HasExitTime = Flag(t, "hasExitTime", where, false);
    // Checked and stored even when hasExitTime is false. An exit time of 0.75 on a 2 second clip
    // is reached at 1.5 clip seconds; values above 1 are accepted.
    if (const Json* exitTime = Optional(t, "exitTime")) {
      transition.ExitTime = FiniteNumber(*exitTime, where + ".exitTime");
      if (transition.ExitTime < 0.0f) Refuse(where + ".exitTime", "must be 0 or more");
    }
    const Json& conditions = List(t, "conditions", where, false);
    for (size_t i = 0; i < conditions.size(); ++i) {
      const std::string at = IndexPath(where + ".conditions", i);
      transition.Conditions.push_back(ReadCondition(Entry(conditions, i, where + ".conditions"), at));
    }
    // Without a condition it would be taken again in every step, and no other transition ever.
    if (fromAny && transition.Conditions.empty())
      Refuse(where + ".conditions", "a transition from \"Any State\" needs at least one condition");
    (fromAny ? Out.AnyState : Out.AllStates[from].Transitions).push_back(std::move(transition));
  }

  AnimatorCondition ReadCondition(const Json& c, const std::string& where) const {
    OnlyFields(c, where, {"parameter", "mode", "threshold"});
    const std::string name = Text(Required(c, "parameter", where), where + ".parameter");
    const std::string mode = Text(Required(c, "mode", where), where + ".mode");
    const auto known =
        std::find_if(std::begin(MODES), std::end(MODES), [&](const ModeName& m) { return mode == m.Name; });
    if (known == std::end(MODES))
      Refuse(where + ".mode", "\"" + mode + "\" is not one of Greater, Less, Equals, NotEquals, True, False, Trigger");
    AnimatorCondition condition;
    condition.Mode = known->Mode;
    // The mode decides which parameter is meant: for a name declared both as bool and trigger,
    // "True" finds the bool and "Trigger" the trigger.
    condition.Parameter = Out.FindParameter(name, known->On);
    if (condition.Parameter < 0)
      Refuse(where + ".parameter", "no " + Lower(NameOf(known->On)) + " parameter named \"" + name + "\" (" + mode +
                                       " tests a " + Lower(NameOf(known->On)) + ")");
    const Json* threshold = Optional(c, "threshold");
    const std::string field = where + ".threshold";
    // A float mode fills Threshold and an int mode fills Value; the other member stays 0. An int
    // threshold of 2.5 is refused by Integer.
    switch (known->On) {
      case AnimatorParameterType::Float:
        if (!threshold) Refuse(field, "is missing");
        condition.Threshold = FiniteNumber(*threshold, field);
        break;
      case AnimatorParameterType::Int:
        if (!threshold) Refuse(field, "is missing");
        condition.Value = Integer(*threshold, field);
        break;
      default:
        if (threshold) Refuse(field, mode + " takes no threshold");
    }
    return condition;
  }
};

// The lambda captures locals by reference, so it must run before Parse returns. The path also goes
// to the parser, which passes it along when loading clips.
std::unique_ptr<AnimatorController> AnimatorController::Parse(std::string_view text, const std::string& path,
                                                              AssetDatabase& database) {
  auto controller = std::make_unique<AnimatorController>();
  ReadDocument(text, path, [&](const Json& root) { ControllerParser{*controller, path, database}.Read(root); });
  return controller;
}

std::unique_ptr<AnimatorController> AnimatorController::Load(AssetDatabase& database, const std::string& path) {
  return Parse(database.ReadText(path), path, database);
}

}  // namespace engine
