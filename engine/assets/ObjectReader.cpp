/*
 * Builds a tree of objects from one JSON node, depth first, and returns it to the caller without
 * entering it into a scene. For each object, ReadObjectAt checks the keys, makes the object new or
 * as a copy of a template, then applies its placement, its components and its children in that
 * order. Bad input goes to the context's Fail with a path such as Tank/Turret:Gun.Range, built up
 * on the way down. FieldReader only queues the references it reads, to be resolved after the whole
 * file.
 */
#include "engine/assets/ObjectReader.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentContext.h"
#include "engine/assets/FieldCopier.h"
#include "engine/assets/FieldReader.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/LayerTable.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace engine {

using json = nlohmann::json;

namespace {

void ReadPlacement(ContentContext& c, const json& j, const std::string& where, GameObject& g) {
  FieldReader r(c, &j, where);
  // The locals start from the object's present values, so a missing field leaves them as they are:
  // for an instance, those of its template. No Finish follows, because ReadObjectAt has already
  // refused unknown keys.
  glm::vec3 position = g.transform().LocalPosition(), scale = g.transform().LocalScale();
  glm::quat rotation = g.transform().LocalRotation();
  bool active = g.activeSelf();
  std::string name = g.Name, layer;
  r("name", name);
  r("active", active);
  r("position", position);
  r("rotation", rotation);
  r("scale", scale);
  r("layer", layer);
  g.Name = name;
  g.transform().SetLocalPosition(position);
  g.transform().SetLocalRotation(rotation);
  g.transform().SetLocalScale(scale);
  if (!layer.empty()) {
    const int l = World::Current().Service<AssetDatabase>().Layers().NameToLayer(layer);
    if (l < 0) c.Fail(where + ".layer", "unknown layer \"" + layer + "\"");
    g.SetLayer(l);
  }
  g.SetActive(active);
}

void ReadComponents(ContentContext& c, const json& j, const std::string& where, GameObject& g) {
  if (!j.is_array()) c.Fail(where + ".components", "expected an array");
  for (size_t i = 0; i < j.size(); ++i) {
    const json& cj = j[i];
    const std::string at = where + ".components[" + std::to_string(i) + "]";
    // The tests run left to right, since operator[] on a const json needs an object that has the
    // key.
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) c.Fail(at, "a component needs a \"type\"");
    const std::string type = cj["type"].get<std::string>();
    const TypeRegistry::TypeInfo* info = TypeRegistry::Find(type);
    // The IsComponent test is what makes the static_cast to Component below valid.
    if (!info || !info->IsComponent) c.Fail(at + ".type", "unknown component type \"" + type + "\"");
    if (type == "Transform" || type == "RectTransform")
      c.Fail(at + ".type", "the transform is given by the object's placement and \"rect\"");
    std::unique_ptr<Object> made = info->Create();
    auto* component = static_cast<Component*>(made.release());
    std::unique_ptr<Component> owned(component);
    Component& added = g.AddComponent(std::move(owned));
    FieldReader r(c, &cj, where + ":" + type);
    info->Read(added, r);
    if (auto* b = dynamic_cast<Behaviour*>(&added); b && cj.contains("enabled")) {
      bool enabled = true;
      r("enabled", enabled);
      b->SetEnabled(enabled);
    }
    // "type" is read from the JSON directly and not through r, so Finish has to be told of it.
    r.Finish(type, {"type", "enabled"});
    if (info->Check) {
      ContentCheck check;
      // Runs after the fields are read but before queued references are resolved, so a check
      // cannot see what a Ref field will point at.
      info->Check(added, check);
      if (check.Failed) c.Fail(where + ":" + type + "." + check.Field, check.Reason);
    }
  }
}

}  // namespace

namespace {

// Objects below objects in one file. Building, entering the world and freeing a tree all recurse once
// per level; far deeper than any designer's tree, a file past this would overflow the stack instead.
constexpr int MAX_OBJECT_DEPTH = 256;

std::unique_ptr<GameObject> ReadObjectAt(ContentContext& c, const json& j, const std::string& parentWhere, int depth);

}  // namespace

std::unique_ptr<GameObject> ReadObject(ContentContext& c, const void* node, const std::string& parentWhere) {
  return ReadObjectAt(c, *static_cast<const json*>(node), parentWhere, 0);
}

namespace {

std::unique_ptr<GameObject> ReadObjectAt(ContentContext& c, const json& j, const std::string& parentWhere, int depth) {
  if (!j.is_object()) c.Fail(parentWhere, "expected an object");
  // A name of the wrong kind falls back here only to give the errors a path; ReadPlacement reads
  // the field again and refuses it.
  std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "GameObject";
  const std::string where = parentWhere.empty() ? name : parentWhere + "/" + name;
  // The root is at depth 0, so depths 0 to 255 are read and a child at 256 is refused before it
  // can recurse further.
  if (depth >= MAX_OBJECT_DEPTH)
    c.Fail(where, "objects nest more than " + std::to_string(MAX_OBJECT_DEPTH) + " levels deep");
  for (auto it = j.begin(); it != j.end(); ++it) {
    static const char* known[] = {"name",  "active", "layer",      "position", "rotation",
                                  "scale", "rect",   "components", "children", "instance"};
    if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }) ==
        std::end(known))
      c.Fail(where + "." + it.key(), "unknown field of a scene object");
  }

  std::unique_ptr<GameObject> g;
  if (j.contains("instance")) {
    // Searching backwards from position 0 can match only at the start, so this tests the prefix:
    // "@models/tank.json" passes, and substr(1) below leaves "models/tank.json".
    if (!j["instance"].is_string() || j["instance"].get<std::string>().rfind('@', 0) != 0)
      c.Fail(where + ".instance", "expected a template reference \"@path\"");
    if (j.contains("components") || j.contains("rect"))
      c.Fail(where, "an instance takes its components and rect from its template");
    GameObject& tmpl = World::Current().Service<AssetDatabase>().LoadTemplate(
        j["instance"].get<std::string>().substr(1), c.File(), where + ".instance");
    FieldCopier map;
    // CloneTree and not Instantiate, because the copy must not enter the world before the
    // placement, components and children below are in place.
    g = CloneTree(tmpl, map);
  } else {
    std::unique_ptr<Transform> transform;
    if (j.contains("rect")) {
      // The user interface registers the transform a rect makes.
      const TypeRegistry::TypeInfo* rectType = TypeRegistry::Find("RectTransform");
      if (!rectType) c.Fail(where + ".rect", "no rect transform type is registered");
      // Made and read before the object, because GameObject takes its transform in the
      // constructor.
      std::unique_ptr<Object> rect = rectType->Create();
      FieldReader r(c, &j["rect"], where + ".rect");
      if (!j["rect"].is_object()) c.Fail(where + ".rect", "expected an object");
      rectType->Read(*rect, r);
      r.Finish("RectTransform");
      transform.reset(static_cast<Transform*>(rect.release()));
    }
    g = std::make_unique<GameObject>(name, std::move(transform));
  }
  // Runs after either branch, so placement given in the file overrides the template's. Children
  // listed in the file are likewise added to those the template brought.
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

}  // namespace engine
