/*
 * Turns JSON nodes into typed field values and reports bad content with the path of the offending
 * node. A caller takes a named field, passes the node to the Read overload for its type, and calls
 * Finish last so that leftover keys are rejected. Nodes are untyped pointers into the JSON
 * document, which must outlive the reading. The code after a failed check counts on Context.Fail
 * not returning. Event targets are the exception to immediate reading: they are looked up in a
 * deferred step through the context.
 */
#include "engine/assets/FieldReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentContext.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

using json = nlohmann::json;

namespace {

// The cast is unchecked, so every node pointer passed around must really point to an nlohmann json
// value.
const json& J(const void* node) { return *static_cast<const json*>(node); }

std::string Describe(const json& j) {
  switch (j.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::string:
      return "a string";
    case json::value_t::array:
      return "an array";
    case json::value_t::object:
      return "an object";
    default:
      return "a number";
  }
}

}  // namespace

FieldReader::FieldReader(ContentContext& c, const void* n, std::string w) : Context(c), Node(n), Where(std::move(w)) {}

// Returns null for an absent key, and only a key that is present is recorded as consumed. The
// pointer refers to the document itself, not to a copy.
const void* FieldReader::Take(const char* name) {
  const json& j = J(Node);
  auto it = j.find(name);
  if (it == j.end()) return nullptr;
  Consumed.emplace_back(name);
  return &*it;
}

// Catches misspelt fields: with keys "a" and "b" where only "a" was taken, it fails on "b". Call
// it after the last Take, since a key not yet taken counts as unknown. Keys in the ignored list
// pass without being read.
void FieldReader::Finish(std::string_view typeName, std::initializer_list<std::string_view> ignored) {
  for (auto it = J(Node).begin(); it != J(Node).end(); ++it) {
    const std::string& key = it.key();
    if (std::find(Consumed.begin(), Consumed.end(), key) != Consumed.end()) continue;
    if (std::find(ignored.begin(), ignored.end(), key) != ignored.end()) continue;
    Context.Fail(Path(key), "unknown field of " + std::string(typeName));
  }
}

void FieldReader::Read(const void* n, const std::string& path, bool& value) {
  if (!J(n).is_boolean()) Context.Fail(path, "expected a boolean, found " + Describe(J(n)));
  value = J(n).get<bool>();
}

void FieldReader::Read(const void* n, const std::string& path, int& value) {
  const json& j = J(n);
  if (!j.is_number_integer()) {
    // Whole numbers written as floats are accepted: 3.0 gives 3, while 3.5 falls through to the
    // error below. The range is checked while still a double, because converting an out-of-range
    // double to int is undefined.
    if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
      const double d = j.get<double>();
      if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        Context.Fail(path, "integer out of range");
      value = static_cast<int>(d);
      return;
    }
    Context.Fail(path, "expected an integer, found " + Describe(j));
  }
  // Clamps before the cast to signed. Without it 18446744073709551615 would turn into -1 and pass
  // the range check; clamped to INT64_MAX it is rejected.
  const int64_t v = j.is_number_unsigned() ? static_cast<int64_t>(std::min<uint64_t>(j.get<uint64_t>(), INT64_MAX))
                                           : j.get<int64_t>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    Context.Fail(path, "integer out of range");
  value = static_cast<int>(v);
}

void FieldReader::Read(const void* n, const std::string& path, float& value) {
  if (!J(n).is_number()) Context.Fail(path, "expected a number, found " + Describe(J(n)));
  const double d = J(n).get<double>();
  // Checked as a double, before narrowing: 1e39 is a valid double but does not fit a float.
  if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) Context.Fail(path, "number out of range");
  value = static_cast<float>(d);
}

void FieldReader::Read(const void* n, const std::string& path, std::string& value) {
  if (!J(n).is_string()) Context.Fail(path, "expected a string, found " + Describe(J(n)));
  value = J(n).get<std::string>();
}

namespace {
// The output must point to N floats in a row. Callers pass the address of a first member, so the
// vector and colour types have to keep their components adjacent and in order. The array length
// must match N exactly.
template <int N>
void ReadFloats(ContentContext& c, const json& j, const std::string& path, float* out) {
  if (!j.is_array() || j.size() != N) c.Fail(path, "expected an array of " + std::to_string(N) + " numbers");
  for (int i = 0; i < N; ++i) {
    if (!j[i].is_number()) c.Fail(path, "expected an array of " + std::to_string(N) + " numbers");
    const double d = j[i].get<double>();
    if (!std::isfinite(d)) c.Fail(path, "number out of range");
    out[i] = static_cast<float>(d);
  }
}
}  // namespace

void FieldReader::Read(const void* n, const std::string& path, glm::vec2& v) {
  ReadFloats<2>(Context, J(n), path, &v.x);
}
void FieldReader::Read(const void* n, const std::string& path, glm::vec3& v) {
  ReadFloats<3>(Context, J(n), path, &v.x);
}
void FieldReader::Read(const void* n, const std::string& path, glm::vec4& v) {
  ReadFloats<4>(Context, J(n), path, &v.x);
}

// Rotations are written as three Euler angles, not as four quaternion components. Their unit and
// order are those of Transform::FromEuler.
void FieldReader::Read(const void* n, const std::string& path, glm::quat& q) {
  glm::vec3 euler;
  ReadFloats<3>(Context, J(n), path, &euler.x);
  q = Transform::FromEuler(euler);
}

// Three numbers give an opaque colour: [1, 0.5, 0] gets alpha 1. Any other length goes to the
// four-number check, which rejects all but four.
void FieldReader::Read(const void* n, const std::string& path, Color& c) {
  const json& j = J(n);
  if (j.is_array() && j.size() == 3) {
    float f[3];
    ReadFloats<3>(Context, j, path, f);
    c = {f[0], f[1], f[2], 1.0f};
    return;
  }
  ReadFloats<4>(Context, j, path, &c.R);
}

// Works in two stages. The shape of each call, its method name and its argument are read now; the
// target object and component are resolved in the deferred step.
void FieldReader::Read(const void* n, const std::string& path, ActionEvent& event) {
  const json& j = J(n);
  if (!j.is_array()) Context.Fail(path, "expected an array of calls");
  event.Calls.clear();
  // Sized once, before the loop, because each deferred step keeps a reference to its element. The
  // list must not be resized, or the event destroyed, until those steps have run.
  event.Calls.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const std::string callPath = Index(path, i);
    const json& call = j[i];
    if (!call.is_object()) Context.Fail(callPath, "expected a call {target, component, method, argument}");
    for (auto it = call.begin(); it != call.end(); ++it)
      if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "argument")
        Context.Fail(callPath + "." + it.key(), "unknown field of a call");
    if (!call.contains("target") || !call["target"].is_string()) Context.Fail(callPath + ".target", "missing");
    if (!call.contains("component") || !call["component"].is_string()) Context.Fail(callPath + ".component", "missing");
    if (!call.contains("method") || !call["method"].is_string()) Context.Fail(callPath + ".method", "missing");
    ActionEvent::Call& out = event.Calls[i];
    out.Method = call["method"].get<std::string>();
    if (call.contains("argument")) {
      const json& a = call["argument"];
      MethodArgument& arg = out.Argument;
      // The integer test has to precede the general number test, which also accepts integers. So 1
      // becomes an Int and 1.0 a Float.
      if (a.is_boolean())
        arg.ValueKind = MethodArgument::Bool, arg.B = a.get<bool>();
      else if (a.is_number_integer())
        arg.ValueKind = MethodArgument::Int, arg.I = a.get<int>();
      else if (a.is_number())
        arg.ValueKind = MethodArgument::Float, arg.F = a.get<float>();
      else if (a.is_string())
        arg.ValueKind = MethodArgument::String, arg.S = a.get<std::string>();
      else
        Context.Fail(callPath + ".argument", "expected a boolean, number or string");
    }
    const std::string target = call["target"].get<std::string>();
    const std::string component = call["component"].get<std::string>();
    // The strings are captured by value because they are locals of this iteration, gone when the
    // step runs.
    Defer([&out, target, component, callPath](ContentContext& c) {
      GameObject* g = c.FindObject(target, callPath + ".target");
      const TypeRegistry::TypeInfo* info = TypeRegistry::Find(component);
      if (!info) c.Fail(callPath + ".component", "unknown component type \"" + component + "\"");
      Component* found = nullptr;
      for (const auto& comp : g->Components()) {
        const Component& candidate = *comp;
        // The type id must match exactly, so a derived component is not found by its base type's
        // id. The first match in component order wins.
        if (std::type_index(typeid(candidate)) == info->Type || TypeRegistry::NameOf(candidate) == component) {
          found = comp.get();
          break;
        }
      }
      if (!found) c.Fail(callPath + ".component", "\"" + target + "\" has no " + component);
      int kind = 0;
      if (!TypeRegistry::FindMethod(*found, out.Method, kind))
        c.Fail(callPath + ".method", component + " has no bindable method \"" + out.Method + "\"");
      // Kinds are compared without conversion: a method taking a float needs 1.0 in the content,
      // as 1 was stored as an Int.
      if (kind != out.Argument.ValueKind)
        c.Fail(callPath + ".argument", "\"" + out.Method + "\" takes " +
                                           (kind == 0 ? std::string("no argument") : std::string("another argument")));
      out.Target = Ref<Object>(found);
    });
  }
}

// Accepts a member's exact name or an integer equal to a listed value. Unlike the int reader it
// refuses 2.0, which is not stored as an integer.
int FieldReader::ReadEnum(const void* n, const std::string& path, std::span<const EnumEntry> entries) {
  const json& j = J(n);
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    for (const EnumEntry& e : entries)
      if (e.Name == s) return e.Value;
    std::string names;
    for (const EnumEntry& e : entries) names += (names.empty() ? "" : ", ") + std::string(e.Name);
    Context.Fail(path, "\"" + s + "\" is not one of " + names);
  }
  if (j.is_number_integer()) {
    const int v = j.get<int>();
    for (const EnumEntry& e : entries)
      if (e.Value == v) return v;
    Context.Fail(path, std::to_string(v) + " is not a value of this enumeration");
  }
  Context.Fail(path, "expected a member name, found " + Describe(j));
}

// SIZE_MAX as the expected count means any length is accepted.
size_t FieldReader::ArraySize(const void* n, const std::string& path, size_t expected) {
  const json& j = J(n);
  if (!j.is_array()) Context.Fail(path, "expected an array, found " + Describe(j));
  if (expected != SIZE_MAX && j.size() != expected)
    Context.Fail(path, "expected " + std::to_string(expected) + " entries, found " + std::to_string(j.size()));
  return j.size();
}

// No bounds check: the index must be below the result of ArraySize for the same node.
const void* FieldReader::Element(const void* n, size_t i) { return &J(n)[i]; }

const void* FieldReader::ObjectNode(const void* n, const std::string& path) {
  if (!J(n).is_object()) Context.Fail(path, "expected an object, found " + Describe(J(n)));
  return n;
}

// Keys are copied, values are pointers into the document. Entries come in sorted key order,
// because nlohmann::json keeps objects in a std::map, not in file order.
std::vector<std::pair<std::string, const void*>> FieldReader::ObjectEntries(const void* n, const std::string& path) {
  const json& j = J(ObjectNode(n, path));
  std::vector<std::pair<std::string, const void*>> entries;
  for (auto it = j.begin(); it != j.end(); ++it) entries.emplace_back(it.key(), &it.value());
  return entries;
}

// Tells an explicit null from an absent key, for which Take gives a null pointer that must not be
// passed here.
bool FieldReader::IsNull(const void* n) { return J(n).is_null(); }

void FieldReader::Defer(std::function<void(ContentContext&)> fixup) { Context.Defer(std::move(fixup)); }

}  // namespace engine
