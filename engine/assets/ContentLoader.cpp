// Reading content files: fields, references, scene objects, assets and scenes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentContext.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/FieldReader.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/ObjectReader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/BoundedRead.h"
#include "engine/core/SceneManager.h"

#ifndef QUORVEL_ASSETS_DIR
// Used when the build doesn't define the folder; being relative, it then depends on the working
// directory.
#define QUORVEL_ASSETS_DIR "assets"
#endif

namespace engine {

using json = nlohmann::json;

namespace {

// Nodes travel through FieldReader as const void*; each must point at a json value whose document
// is still alive, since nothing here can check it.
const json& J(const void* node) { return *static_cast<const json*>(node); }

// Integers, unsigned integers and floats are separate types in the library and share the default
// case.
std::string Describe(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    default: return "a number";
  }
}

}  // namespace

// ---------------------------------------------------------------- FieldReader

FieldReader::FieldReader(ContentContext& c, const void* n, std::string w) : context(c), node(n), where(std::move(w)) {}

// Null means the field is absent; a field written as null gives a node. The name is recorded so
// that Finish can tell the keys that were read from unknown ones.
const void* FieldReader::Take(const char* name) {
  const json& j = J(node);
  auto it = j.find(name);
  if (it == j.end()) return nullptr;
  consumed.emplace_back(name);
  return &*it;
}

// Call it after the last field has been read: a key that is neither taken nor ignored throws. A
// misspelled field is thus refused instead of silently leaving the default in place.
void FieldReader::Finish(std::string_view typeName, std::initializer_list<std::string_view> ignored) {
  for (auto it = J(node).begin(); it != J(node).end(); ++it) {
    const std::string& key = it.key();
    if (std::find(consumed.begin(), consumed.end(), key) != consumed.end()) continue;
    if (std::find(ignored.begin(), ignored.end(), key) != ignored.end()) continue;
    context.Fail(Path(key), "unknown field of " + std::string(typeName));
  }
}

// The target is written after the test, so a refused value leaves it as it was. 0 and 1 are not
// taken as booleans.
void FieldReader::Read(const void* n, const std::string& path, bool& value) {
  if (!J(n).is_boolean()) context.Fail(path, "expected a boolean, found " + Describe(J(n)));
  value = J(n).get<bool>();
}

void FieldReader::Read(const void* n, const std::string& path, int& value) {
  const json& j = J(n);
  if (!j.is_number_integer()) {
    // Accepts a whole number written as a float: 3.0 gives 3, while 3.5 falls through to the
    // refusal below.
    if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
      const double d = j.get<double>();
      // The test must come before the cast, because converting a double outside int's range is
      // undefined.
      if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        context.Fail(path, "integer out of range");
      value = static_cast<int>(d);
      return;
    }
    context.Fail(path, "expected an integer, found " + Describe(j));
  }
  // A value above INT64_MAX would wrap when cast: 18446744073709551615 would become -1 and pass
  // the range test. Clamped to INT64_MAX, it fails that test as it should.
  const int64_t v = j.is_number_unsigned() ? static_cast<int64_t>(std::min<uint64_t>(j.get<uint64_t>(), INT64_MAX))
                                           : j.get<int64_t>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    context.Fail(path, "integer out of range");
  value = static_cast<int>(v);
}

void FieldReader::Read(const void* n, const std::string& path, float& value) {
  if (!J(n).is_number()) context.Fail(path, "expected a number, found " + Describe(J(n)));
  const double d = J(n).get<double>();
  // 1e39 is a valid double but too large for a float, so the range is tested before narrowing.
  if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) context.Fail(path, "number out of range");
  value = static_cast<float>(d);
}

void FieldReader::Read(const void* n, const std::string& path, std::string& value) {
  if (!J(n).is_string()) context.Fail(path, "expected a string, found " + Describe(J(n)));
  value = J(n).get<std::string>();
}

namespace {
// Writes N floats starting at `out`, which must have room for them. They are stored one at a time,
// so an error at a later entry leaves the earlier ones overwritten.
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

// Passing &v.x relies on glm keeping the components of a vector next to each other in memory.
void FieldReader::Read(const void* n, const std::string& path, glm::vec2& v) { ReadFloats<2>(context, J(n), path, &v.x); }
void FieldReader::Read(const void* n, const std::string& path, glm::vec3& v) { ReadFloats<3>(context, J(n), path, &v.x); }
void FieldReader::Read(const void* n, const std::string& path, glm::vec4& v) { ReadFloats<4>(context, J(n), path, &v.x); }

// A rotation is written as three Euler angles, not as the four numbers of a quaternion; an array
// of four is refused.
void FieldReader::Read(const void* n, const std::string& path, glm::quat& q) {
  glm::vec3 euler;
  ReadFloats<3>(context, J(n), path, &euler.x);
  q = Transform::FromEuler(euler);
}

// Three numbers get an alpha of 1, so [1, 0.5, 0] becomes (1, 0.5, 0, 1). Other lengths go to the
// four-number reader, whose error therefore asks for 4 numbers.
void FieldReader::Read(const void* n, const std::string& path, Color& c) {
  const json& j = J(n);
  if (j.is_array() && j.size() == 3) {
    float f[3];
    ReadFloats<3>(context, j, path, f);
    c = {f[0], f[1], f[2], 1.0f};
    return;
  }
  ReadFloats<4>(context, j, path, &c.r);
}

// Reads the calls in two stages: method and argument now, the target component in a deferred
// fixup, when the whole file has been read. Calls already in the event are dropped.
void FieldReader::Read(const void* n, const std::string& path, ActionEvent& event) {
  const json& j = J(n);
  if (!j.is_array()) context.Fail(path, "expected an array of calls");
  event.calls.clear();
  // Sized once before the loop, because each fixup keeps a reference to its element. Growing the
  // vector later, or moving or destroying the event's storage before ResolveAll, would leave those
  // references dangling.
  event.calls.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const std::string callPath = Index(path, i);
    const json& call = j[i];
    if (!call.is_object()) context.Fail(callPath, "expected a call {target, component, method, argument}");
    for (auto it = call.begin(); it != call.end(); ++it)
      if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "argument")
        context.Fail(callPath + "." + it.key(), "unknown field of a call");
    if (!call.contains("target") || !call["target"].is_string()) context.Fail(callPath + ".target", "missing");
    if (!call.contains("component") || !call["component"].is_string())
      context.Fail(callPath + ".component", "missing");
    if (!call.contains("method") || !call["method"].is_string()) context.Fail(callPath + ".method", "missing");
    ActionEvent::Call& out = event.calls[i];
    out.method = call["method"].get<std::string>();
    // Without an argument the call keeps the default kind, which the fixup compares with the
    // method's. An explicit null is refused, as it is none of the four kinds.
    if (call.contains("argument")) {
      const json& a = call["argument"];
      MethodArgument& arg = out.argument;
      // The order matters: is_number() is also true for integers, so the integer test goes first.
      // 1 becomes an Int and 1.0 a Float.
      if (a.is_boolean()) arg.kind = MethodArgument::Bool, arg.b = a.get<bool>();
      else if (a.is_number_integer()) arg.kind = MethodArgument::Int, arg.i = a.get<int>();
      else if (a.is_number()) arg.kind = MethodArgument::Float, arg.f = a.get<float>();
      else if (a.is_string()) arg.kind = MethodArgument::String, arg.s = a.get<std::string>();
      else context.Fail(callPath + ".argument", "expected a boolean, number or string");
    }
    const std::string target = call["target"].get<std::string>();
    const std::string component = call["component"].get<std::string>();
    // The target may stand further down in the file, so it can't be looked up yet. The strings are
    // captured by copy because these locals are gone when the fixup runs.
    Defer([&out, target, component, callPath](ContentContext& c) {
      GameObject* g = c.FindObject(target, callPath + ".target");
      const TypeRegistry::TypeInfo* info = TypeRegistry::Find(component);
      if (!info) c.Fail(callPath + ".component", "unknown component type \"" + component + "\"");
      Component* found = nullptr;
      // Matches the component's exact dynamic type or its registered name, so naming a base class
      // doesn't find a derived component by type. The first match in the object's order is used.
      for (const auto& comp : g->Components()) {
        const Component& candidate = *comp;
        if (std::type_index(typeid(candidate)) == info->type || TypeRegistry::NameOf(candidate) == component) {
          found = comp.get();
          break;
        }
      }
      if (!found) c.Fail(callPath + ".component", "\"" + target + "\" has no " + component);
      int kind = 0;
      if (!TypeRegistry::FindMethod(*found, out.method, kind))
        c.Fail(callPath + ".method", component + " has no bindable method \"" + out.method + "\"");
      // Kinds must be equal; nothing is converted. A call written with 1 has kind Int and is
      // refused by a method whose kind is Float, which needs 1.0. Kind 0 stands for a method
      // without an argument.
      if (kind != out.argument.kind)
        c.Fail(callPath + ".argument", "\"" + out.method + "\" takes " +
                                           (kind == 0 ? std::string("no argument") : std::string("another argument")));
      // Set last, so a call gets its target after component, method and argument have been
      // accepted.
      out.target = Ref<Object>(found);
    });
  }
}

// Accepts a member's name, matched exactly, or its integer value, and in both cases just those
// listed in `entries`. Fail doesn't return, which is why no path ends without a value.
int FieldReader::ReadEnum(const void* n, const std::string& path, std::span<const EnumEntry> entries) {
  const json& j = J(n);
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    for (const EnumEntry& e : entries)
      if (e.name == s) return e.value;
    std::string names;
    // Builds the list for the message with a comma before each name but the first, such as "A, B,
    // C".
    for (const EnumEntry& e : entries) names += (names.empty() ? "" : ", ") + std::string(e.name);
    context.Fail(path, "\"" + s + "\" is not one of " + names);
  }
  if (j.is_number_integer()) {
    const int v = j.get<int>();
    for (const EnumEntry& e : entries)
      if (e.value == v) return v;
    context.Fail(path, std::to_string(v) + " is not a value of this enumeration");
  }
  context.Fail(path, "expected a member name, found " + Describe(j));
}

// SIZE_MAX as `expected` means that the length is free; another value must match exactly, with
// neither missing nor extra entries.
size_t FieldReader::ArraySize(const void* n, const std::string& path, size_t expected) {
  const json& j = J(n);
  if (!j.is_array()) context.Fail(path, "expected an array, found " + Describe(j));
  if (expected != SIZE_MAX && j.size() != expected)
    context.Fail(path, "expected " + std::to_string(expected) + " entries, found " + std::to_string(j.size()));
  return j.size();
}

// The index must be below the size that ArraySize gave: a const json array doesn't check it.
const void* FieldReader::Element(const void* n, size_t i) { return &J(n)[i]; }

// Returns the node it was given, so that the check can be wrapped around a use, as ObjectEntries
// does.
const void* FieldReader::ObjectNode(const void* n, const std::string& path) {
  if (!J(n).is_object()) context.Fail(path, "expected an object, found " + Describe(J(n)));
  return n;
}

// The keys are copied, but the nodes point into the document and are valid only while it lives.
// The library's default object type sorts its keys, so entries come in key order, not in file
// order.
std::vector<std::pair<std::string, const void*>> FieldReader::ObjectEntries(const void* n, const std::string& path) {
  const json& j = J(ObjectNode(n, path));
  std::vector<std::pair<std::string, const void*>> entries;
  for (auto it = j.begin(); it != j.end(); ++it) entries.emplace_back(it.key(), &it.value());
  return entries;
}

bool FieldReader::IsNull(const void* n) { return J(n).is_null(); }

void FieldReader::Defer(std::function<void(ContentContext&)> fixup) { context.Defer(std::move(fixup)); }

// ---------------------------------------------------------------- ContentContext

void ContentContext::Fail(const std::string& field, const std::string& reason) const {
  throw ContentError(file, field, reason);
}

GameObject* ContentContext::FindObject(const std::string& reference, const std::string& field) {
  if (!reference.empty() && reference[0] == '@')
    return &World::Current().Service<AssetDatabase>().LoadTemplate(reference.substr(1), file, field);
  // Without a slash, find gives npos, and substr(0, npos) is the whole reference, so a bare name
  // looks for a root.
  const size_t slash = reference.find('/');
  const std::string head = reference.substr(0, slash);
  // Until the file's reader has filled `roots`, no path can be found here; this is why object
  // references wait for ResolveAll.
  for (GameObject* r : roots) {
    if (r->name != head) continue;
    GameObject* g = slash == std::string::npos ? r : r->FindChild(reference.substr(slash + 1));
    if (g) return g;
  }
  Fail(field, "no object at \"" + reference + "\" in this file");
}

Object* ContentContext::LoadAsset(const std::string& reference, const std::type_info& type, const std::string& field) {
  if (reference.empty() || reference[0] != '@') Fail(field, "an asset reference starts with '@', found \"" + reference + "\"");
  return &World::Current().Service<AssetDatabase>().Load(reference.substr(1), type, file, field);
}

void ContentContext::ResolveAll() {
  // Resolving may load other files, which never add to this context.
  for (size_t i = 0; i < fixups.size(); ++i) fixups[i](*this);
  // Reached when every fixup has succeeded; an exception leaves the list as it is, and the load
  // that owns this context ends with it.
  fixups.clear();
}

// ---------------------------------------------------------------- objects

namespace {

// A static inside a function is made at the first call, so a resolver can be set during static
// initialisation, whatever the order of the source files.
std::function<int(std::string_view)>& LayerResolverSlot() {
  static std::function<int(std::string_view)> resolver;
  return resolver;
}

// Names match exactly, including case and spaces: "Ignore Raycast" gives 2, "ignore raycast" gives
// -1, which callers treat as unknown.
int BuiltInLayer(std::string_view name) {
  static const std::pair<std::string_view, int> table[] = {
      {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"UI", 5}, {"Player", 6},
      {"Stackable", 7}, {"StackableHolder", 8}, {"Unit", 9}, {"SpawnArea", 10}};
  for (const auto& [n, v] : table)
    if (n == name) return v;
  return -1;
}

// Applies the fields shared by new objects and instances. It has no Finish, because ReadObjectAt
// has already refused unknown keys, and those it doesn't read here, such as "children", are
// legitimate.
void ReadPlacement(ContentContext& c, const json& j, const std::string& where, GameObject& g) {
  FieldReader r(c, &j, where);
  // The values start from the object's current ones, so a field left out keeps them. For an
  // instance these come from the template: giving just "position" leaves its rotation and scale
  // alone.
  glm::vec3 position = g.transform().LocalPosition(), scale = g.transform().LocalScale();
  glm::quat rotation = g.transform().LocalRotation();
  bool active = g.activeSelf();
  std::string name = g.name, layer;
  r("name", name);
  r("active", active);
  r("position", position);
  r("rotation", rotation);
  r("scale", scale);
  r("layer", layer);
  g.name = name;
  g.transform().SetLocalPosition(position);
  g.transform().SetLocalRotation(rotation);
  g.transform().SetLocalScale(scale);
  // An empty string means that no layer was written, and the object keeps the one it has.
  if (!layer.empty()) {
    const int l = ResolveLayer(layer);
    if (l < 0) c.Fail(where + ".layer", "unknown layer \"" + layer + "\"");
    g.SetLayer(l);
  }
  g.SetActive(active);
}

// Adds the components in file order. Each is attached to the object before its fields are read, so
// from then on the object owns it and frees it if a later step throws.
void ReadComponents(ContentContext& c, const json& j, const std::string& where, GameObject& g) {
  if (!j.is_array()) c.Fail(where + ".components", "expected an array");
  for (size_t i = 0; i < j.size(); ++i) {
    const json& cj = j[i];
    const std::string at = where + ".components[" + std::to_string(i) + "]";
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
      c.Fail(at, "a component needs a \"type\"");
    const std::string type = cj["type"].get<std::string>();
    const TypeRegistry::TypeInfo* info = TypeRegistry::Find(type);
    if (!info || !info->isComponent) c.Fail(at + ".type", "unknown component type \"" + type + "\"");
    // These types may be registered, but the object gets its transform when it is constructed;
    // adding one here would give it a second.
    if (type == "Transform" || type == "RectTransform")
      c.Fail(at + ".type", "the transform is given by the object's placement and \"rect\"");
    std::unique_ptr<Object> made = info->create();
    // The unchecked cast rests on the isComponent test above; a type registered as a component
    // must derive from Component.
    auto* component = static_cast<Component*>(made.release());
    std::unique_ptr<Component> owned(component);
    Component& added = g.AddComponent(std::move(owned));
    // The label joins object path and type, so an error in a Mover on Body under Unit starts with
    // "Unit/Body:Mover".
    FieldReader r(c, &cj, where + ":" + type);
    info->read(added, r);
    // "enabled" belongs to Behaviour rather than to a single type, so it is read here after the
    // type's own fields. Left out, it leaves the component's state untouched.
    if (auto* b = dynamic_cast<Behaviour*>(&added); b && cj.contains("enabled")) {
      bool enabled = true;
      r("enabled", enabled);
      b->SetEnabled(enabled);
    }
    r.Finish(type, {"type", "enabled"});
    // The check sees the fields as read, but references that were deferred are still unset, so it
    // can't judge them.
    if (info->check) {
      ContentCheck check;
      info->check(added, check);
      if (check.failed) c.Fail(where + ":" + type + "." + check.field, check.reason);
    }
  }
}

}  // namespace

// Setting an empty function brings the built-in table back.
void SetLayerResolver(std::function<int(std::string_view)> resolver) { LayerResolverSlot() = std::move(resolver); }

// A resolver replaces the built-in table entirely: a name it doesn't know is not looked up there
// afterwards. A negative answer means unknown.
int ResolveLayer(std::string_view name) {
  const auto& r = LayerResolverSlot();
  return r ? r(name) : BuiltInLayer(name);
}

namespace {

// Objects below objects in one file. Building, entering the world and freeing a tree all recurse once
// per level; far deeper than any designer's tree, a file past this would overflow the stack instead.
constexpr int MAX_OBJECT_DEPTH = 256;

std::unique_ptr<GameObject> ReadObjectAt(ContentContext& c, const json& j, const std::string& parentWhere, int depth);

}  // namespace

std::unique_ptr<GameObject> ReadObject(ContentContext& c, const void* node, const std::string& parentWhere) {
  return ReadObjectAt(c, J(node), parentWhere, 0);
}

namespace {

// Builds one object and, by recursion, those below it. The object is either a clone of a template
// or new with an optional rect; placement, components and children are then applied in the same
// way to both. What has been built is held by unique_ptr, so an error at a deeper level frees it
// on the way out.
std::unique_ptr<GameObject> ReadObjectAt(ContentContext& c, const json& j, const std::string& parentWhere, int depth) {
  if (!j.is_object()) c.Fail(parentWhere, "expected an object");
  // A missing name becomes "GameObject", and so does one that isn't a string, so that error paths
  // have something to show.
  std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "GameObject";
  // Paths grow downwards: root "Unit" with child "Body" gives "Unit/Body", the same form in which
  // references are written.
  const std::string where = parentWhere.empty() ? name : parentWhere + "/" + name;
  // The root has depth 0, so depths 0 to 255 are accepted, 256 levels in total; an object at depth
  // 256 is refused before its own children are read.
  if (depth >= MAX_OBJECT_DEPTH)
    c.Fail(where, "objects nest more than " + std::to_string(MAX_OBJECT_DEPTH) + " levels deep");
  // Checked before anything is built, so a misspelled key is reported without first loading a
  // template for "instance".
  for (auto it = j.begin(); it != j.end(); ++it) {
    static const char* known[] = {"name", "active", "layer", "position", "rotation", "scale",
                                  "rect", "components", "children", "instance"};
    if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }) ==
        std::end(known))
      c.Fail(where + "." + it.key(), "unknown field of a scene object");
  }

  std::unique_ptr<GameObject> g;
  if (j.contains("instance")) {
    if (!j["instance"].is_string() || j["instance"].get<std::string>().rfind('@', 0) != 0)
      c.Fail(where + ".instance", "expected a template reference \"@path\"");
    // "children" is not refused here: an instance may add objects below those it copies from the
    // template.
    if (j.contains("components") || j.contains("rect"))
      c.Fail(where, "an instance takes its components and rect from its template");
    // Loads the template on first use while this file is still being read. If that template is
    // itself being read further up the call stack, LoadTemplate refuses it as containing itself.
    // substr(1) drops the '@'.
    GameObject& tmpl = World::Current().Service<AssetDatabase>().LoadTemplate(
        j["instance"].get<std::string>().substr(1), c.File(), where + ".instance");
    FieldCopier map;
    g = CloneTree(tmpl, map);
  } else {
    std::unique_ptr<Transform> transform;
    if (j.contains("rect")) {
      // The user interface registers the transform a rect makes.
      const TypeRegistry::TypeInfo* rectType = TypeRegistry::Find("RectTransform");
      // The type is looked up by name, so a file with "rect" can be read only after
      // "RectTransform" has been registered.
      if (!rectType) c.Fail(where + ".rect", "no rect transform type is registered");
      std::unique_ptr<Object> rect = rectType->create();
      FieldReader r(c, &j["rect"], where + ".rect");
      if (!j["rect"].is_object()) c.Fail(where + ".rect", "expected an object");
      rectType->read(*rect, r);
      r.Finish("RectTransform");
      // The cast is unchecked: what is registered as "RectTransform" must derive from Transform.
      transform.reset(static_cast<Transform*>(rect.release()));
    }
    // The transform goes in at construction, which is why the rect is read first; without "rect"
    // the pointer is null.
    g = std::make_unique<GameObject>(name, std::move(transform));
  }
  // Comes after cloning, so that the name and placement in this file override those copied from
  // the template.
  ReadPlacement(c, j, where, *g);
  if (j.contains("components")) ReadComponents(c, j["components"], where, *g);
  if (j.contains("children")) {
    const json& children = j["children"];
    if (!children.is_array()) c.Fail(where + ".children", "expected an array");
    for (const json& child : children) {
      g->AddChild(ReadObjectAt(c, child, where, depth + 1));
    }
  }
  return g;
}

}  // namespace

// ---------------------------------------------------------------- AssetDatabase

namespace {

std::mutex loaderMutex;
// The reference reaches shared data, so callers hold loaderMutex for as long as they use it.
std::unordered_map<std::string, AssetDatabase::FileLoader>& FileLoaders() {
  static std::unordered_map<std::string, AssetDatabase::FileLoader> loaders;
  return loaders;
}

// Whether a file's top object says it is of `type`. json::value() would throw on a "type" that is not
// a string, instead of refusing the file.
bool HasType(const json& j, const char* type) {
  if (!j.is_object()) return false;
  const auto it = j.find("type");
  return it != j.end() && it->is_string() && it->get_ref<const std::string&>() == type;
}

json ParseJson(const std::string& text, const std::string& file) {
  try {
    return json::parse(text);
  } catch (const json::exception& e) {
    // Not only syntax errors: a number past double's range (1e999) stops the parser with out_of_range.
    throw ContentError(file, "", std::string("does not parse: ") + e.what());
  }
}

}  // namespace

AssetDatabase::AssetDatabase() {
  const char* env = std::getenv("QUORVEL_ASSETS");
  root = std::filesystem::path(env && *env ? env : QUORVEL_ASSETS_DIR);
}

AssetDatabase::~AssetDatabase() {
  // Templates hold references to other assets: drop them first.
  templates.clear();
  assets.clear();
}

// Affects files resolved from now on; objects already in the maps are not loaded again from the
// new folder.
void AssetDatabase::SetRoot(std::filesystem::path r) { root = std::move(r); }

void AssetDatabase::RegisterFileLoader(std::string extension, FileLoader loader) {
  std::lock_guard lock(loaderMutex);
  FileLoaders()[std::move(extension)] = std::move(loader);
}

std::filesystem::path AssetDatabase::Resolve(const std::string& path, const std::string& referrer,
                                             const std::string& field) const {
  namespace fs = std::filesystem;
  // Names the file to correct: the one that holds the reference, or the path itself when it was
  // asked for directly.
  const std::string who = referrer.empty() ? path : referrer;
  if (path.empty()) throw ContentError(who, field, "empty content path");
  const fs::path p(path);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
    throw ContentError(who, field, "content path \"" + path + "\" must be relative to assets/");
  // Refuses a ".." wherever it stands, without working out where the path would end.
  for (const auto& part : p)
    if (part == "..") throw ContentError(who, field, "content path \"" + path + "\" leaves assets/");
  const fs::path full = root / p;
  std::error_code ec;
  // Both sides are made canonical so that they compare alike when the root itself is relative or
  // is reached through a link.
  const fs::path canonicalRoot = fs::weakly_canonical(root, ec);
  const fs::path canonicalFull = fs::weakly_canonical(full, ec);
  auto rootText = canonicalRoot.native(), fullText = canonicalFull.native();
  if (fullText.compare(0, rootText.size(), rootText) != 0)
    throw ContentError(who, field, "content path \"" + path + "\" leaves assets/");
  return full;
}

std::string AssetDatabase::ReadText(const std::string& path, const std::string& referrer,
                                    const std::string& field) const {
  const std::filesystem::path file = Resolve(path, referrer, field);
  std::string why;
  std::optional<std::string> text = ReadBoundedFile(file, CONTENT_FILE_CAP, why);
  if (!text) throw ContentError(referrer.empty() ? path : referrer, field, "\"" + path + "\" " + why);
  return std::move(*text);
}

// Reads a template once and keeps its tree. The order is: look in the map, check the top-level
// keys, refuse a cycle, build the objects, store them, resolve references. References may form a
// circle between templates because of the early store; instances may not, because copying needs a
// finished tree.
GameObject& AssetDatabase::LoadTemplate(const std::string& path, const std::string& referrer, const std::string& field) {
  if (auto it = templates.find(path); it != templates.end()) return *it->second;
  const json j = ParseJson(ReadText(path, referrer, field), path);
  if (!HasType(j, "Template"))
    throw ContentError(path, "type", "expected a template file (\"type\": \"Template\")");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "type" && it.key() != "root") throw ContentError(path, it.key(), "unknown field of a template file");
  if (!j.contains("root")) throw ContentError(path, "root", "a template needs a root object");
  // An instance is copied while its file is read, so a template that contains an instance of itself
  // (directly or through others) would be read again and again until the stack runs out.
  if (std::find(readingTemplates.begin(), readingTemplates.end(), path) != readingTemplates.end())
    throw ContentError(referrer.empty() ? path : referrer, field, "template \"" + path + "\" contains an instance of itself");
  ContentContext context(path);
  // Marks the path as being read during ReadObject only. It is removed before references are
  // resolved, when the template is already in the map and a circular reference finds it there.
  readingTemplates.push_back(path);
  std::unique_ptr<GameObject> root;
  try {
    root = ReadObject(context, &j["root"], "");
  } catch (...) {
    readingTemplates.pop_back();
    throw;
  }
  readingTemplates.pop_back();
  // Taken before the move; the object stays at the same address when the map takes over its
  // unique_ptr.
  GameObject& ref = *root;
  templates.emplace(path, std::move(root));  // before resolving, so templates may refer to each other
  context.roots = {&ref};
  try {
    context.ResolveAll();
  } catch (...) {
    // Drops the template whose references failed, so that a later request doesn't get it from the
    // map with some of them unset.
    templates.erase(path);
    throw;
  }
  return ref;
}

// A request for a GameObject goes straight to the templates. Otherwise the extension decides:
// .json is built from its "type", and the rest is handed to a registered loader.
Object& AssetDatabase::Load(const std::string& path, const std::type_info& wanted, const std::string& referrer,
                            const std::string& field) {
  if (wanted == typeid(GameObject)) return LoadTemplate(path, referrer, field);
  if (auto it = assets.find(path); it != assets.end()) return *it->second;
  Resolve(path, referrer, field);  // refuse a path that leaves assets/ before anything else

  const std::string extension = std::filesystem::path(path).extension().string();
  std::unique_ptr<Asset> asset;
  if (extension == ".json") {
    const json j = ParseJson(ReadText(path, referrer, field), path);
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
      throw ContentError(path, "type", "an asset file needs a \"type\"");
    const std::string type = j["type"].get<std::string>();
    // A template may be reached without asking for a GameObject; the answer is then the template's
    // root object, not an Asset.
    if (type == "Template") return LoadTemplate(path, referrer, field);
    const TypeRegistry::TypeInfo* info = TypeRegistry::Find(type);
    if (!info || info->isComponent) throw ContentError(path, "type", "unknown asset type \"" + type + "\"");
    std::unique_ptr<Object> made = info->create();
    asset.reset(dynamic_cast<Asset*>(made.get()));
    if (!asset) throw ContentError(path, "type", "\"" + type + "\" is not an asset type");
    // `asset` already holds the same pointer, so `made` must let go of it, or the object would be
    // freed twice.
    made.release();
    asset->path = path;
    asset->name = std::filesystem::path(path).stem().string();
    ContentContext context(path);
    FieldReader r(context, &j, type);
    info->read(*asset, r);
    r.Finish(type, {"type"});
    if (info->check) {
      ContentCheck check;
      info->check(*asset, check);
      if (check.failed) throw ContentError(path, check.field, check.reason);
    }
    Asset& ref = *asset;
    // Stored before its references are resolved, so an asset that refers back to this path gets
    // this object instead of loading the file again without end.
    assets.emplace(path, std::move(asset));
    try {
      context.ResolveAll();
    } catch (...) {
      assets.erase(path);
      throw;
    }
    return ref;
  }
  FileLoader loader;
  {
    // Held just for the lookup and the copy; the loader itself runs unlocked.
    std::lock_guard lock(loaderMutex);
    auto it = FileLoaders().find(extension);
    if (it != FileLoaders().end()) loader = it->second;
  }
  if (!loader) throw ContentError(referrer.empty() ? path : referrer, field, "no loader for \"" + path + "\"");
  const std::filesystem::path file = Resolve(path, referrer, field);
  if (!std::filesystem::exists(file))
    throw ContentError(referrer.empty() ? path : referrer, field, "missing file \"" + path + "\"");
  asset = loader(file, path);
  asset->path = path;
  // A loader may set a name of its own; an empty one becomes the file's name without extension, so
  // "ui/coin.png" gives "coin".
  if (asset->name.empty()) asset->name = std::filesystem::path(path).stem().string();
  Asset& ref = *asset;
  assets.emplace(path, std::move(asset));
  return ref;
}

// An empty folder name means "Resources" itself. A file that can't be loaded throws and ends the
// whole call, though those loaded before it stay in the maps.
std::vector<Object*> AssetDatabase::LoadAll(const std::string& folder, const std::type_info& wanted, bool isTemplate) {
  namespace fs = std::filesystem;
  const std::string base = folder.empty() ? std::string("Resources") : "Resources/" + folder;
  const fs::path dir = Resolve(base);
  std::vector<Object*> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
    const std::string path = base + "/" + n;
    if (isTemplate) {
      if (fs::path(n).extension() == ".json") out.push_back(&LoadTemplate(path));
      continue;
    }
    Object& o = Load(path, wanted);
    out.push_back(&o);
  }
  return out;
}

// ---------------------------------------------------------------- scenes

namespace {

// What passes from the parsing step to the building step: the document, and the path that errors
// and references need.
struct ParsedScene {
  std::string path;
  json document;
};

// Checks the form of the top level here, so BuildScene can go through "objects" without testing it
// again. The result hides its type behind shared_ptr<const void>, which still destroys it as a
// ParsedScene.
std::shared_ptr<const void> ParseScene(const std::filesystem::path& file, const std::string& path) {
  // Runs on a worker thread: reads and parses only; objects are built on the main thread.
  std::string why;
  const std::optional<std::string> text = ReadBoundedFile(file, CONTENT_FILE_CAP, why);
  if (!text) throw ContentError(path, "", "the scene file " + why);
  auto parsed = std::make_shared<ParsedScene>();
  parsed->path = path;
  parsed->document = ParseJson(*text, path);
  const json& d = parsed->document;
  if (!HasType(d, "Scene")) throw ContentError(path, "type", "expected \"type\": \"Scene\"");
  for (auto it = d.begin(); it != d.end(); ++it)
    if (it.key() != "type" && it.key() != "objects") throw ContentError(path, it.key(), "unknown field of a scene");
  if (!d.contains("objects") || !d["objects"].is_array()) throw ContentError(path, "objects", "expected an array");
  return parsed;
}

// Builds the scene's objects outside the scene and hands them over at the end. If reading or
// resolving throws, `into` has not been touched and `built` frees the objects.
void BuildScene(const std::shared_ptr<const void>& p, Scene& into) {
  // The cast is unchecked: the pointer must be one that ParseScene returned.
  const auto& parsed = *static_cast<const ParsedScene*>(p.get());
  ContentContext context(parsed.path);
  std::vector<std::unique_ptr<GameObject>> built;
  for (const json& o : parsed.document["objects"]) built.push_back(ReadObject(context, &o, ""));
  // Filled after all objects are built and before resolving, so that a reference in the first
  // object can name the last one.
  for (auto& b : built) context.roots.push_back(b.get());
  context.ResolveAll();
  // Ownership moves to the scene here; the objects keep their addresses, so the references just
  // resolved stay valid.
  for (auto& b : built) into.AddRoot(std::move(b));
}

}  // namespace

// The source keeps a reference to `db`, which must outlive its use by SceneManager. Resolve runs
// in the same call as ParseScene, so the root folder must not be changed while a scene is being
// parsed.
void InstallSceneSource(AssetDatabase& db) {
  SceneManager::SetSource(SceneSource{[&db](const std::string& path) { return ParseScene(db.Resolve(path), path); },
                                      &BuildScene});
}

}  // namespace engine
