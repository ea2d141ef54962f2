#pragma once
#include <array>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/Fields.h"
#include "engine/core/ActionEvent.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Component;
class ContentContext;

// Reads designer-set fields from one JSON object of a content file. Missing fields keep their
// defaults; unknown fields, values of the wrong kind and references to missing objects are refused
// with a ContentError naming the file and the field. References are resolved once the whole file
// has been read, so a field may point at an object defined further down.
class FieldReader {
 public:
  // `node` is an opaque JSON value owned by the caller; `where` names the object in errors.
  FieldReader(ContentContext& context, const void* node, std::string where);

  template <class T>
  void operator()(const char* name, T& field) {
    if (const void* child = Take(name)) Read(child, Path(name), field);
  }

  // Refuses every field of the object that no visit consumed (`ignored` names keys handled elsewhere).
  void Finish(std::string_view typeName, std::initializer_list<std::string_view> ignored = {});

 private:
  const void* Take(const char* name);
  std::string Path(std::string_view name) const { return Where + "." + std::string(name); }
  static std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

  void Read(const void* node, const std::string& path, bool& value);
  void Read(const void* node, const std::string& path, int& value);
  void Read(const void* node, const std::string& path, float& value);
  void Read(const void* node, const std::string& path, std::string& value);
  void Read(const void* node, const std::string& path, glm::vec2& value);
  void Read(const void* node, const std::string& path, glm::vec3& value);
  void Read(const void* node, const std::string& path, glm::vec4& value);
  void Read(const void* node, const std::string& path, glm::quat& value);
  void Read(const void* node, const std::string& path, Color& value);
  void Read(const void* node, const std::string& path, ActionEvent& value);

  // clang-format 14 cannot lay out a requires clause:
  // clang-format off
  template <class E>
    requires std::is_enum_v<E>
  void Read(const void* node, const std::string& path, E& value) {
    // clang-format on
    value = static_cast<E>(ReadEnum(node, path, EnumTraits<E>::Entries()));
  }
  template <class T>
  void Read(const void* node, const std::string& path, std::vector<T>& value) {
    const size_t n = ArraySize(node, path, SIZE_MAX);
    value.clear();
    value.resize(n);  // sized first: references inside elements keep their address
    for (size_t i = 0; i < n; ++i) Read(Element(node, i), Index(path, i), value[i]);
  }
  // A JSON object of names to values ({"Walk": "@models/walk.json"}), in name order.
  template <class T>
  void Read(const void* node, const std::string& path, std::map<std::string, T>& value) {
    value.clear();
    for (const auto& [key, child] : ObjectEntries(node, path)) Read(child, path + "." + key, value[key]);
  }
  template <class T, size_t N>
  void Read(const void* node, const std::string& path, std::array<T, N>& value) {
    ArraySize(node, path, N);
    for (size_t i = 0; i < N; ++i) Read(Element(node, i), Index(path, i), value[i]);
  }
  // clang-format 14 cannot lay out a requires clause:
  // clang-format off
  template <class T>
    requires HasFields<T>
  void Read(const void* node, const std::string& path, T& value) {
    // clang-format on
    FieldReader nested(Context, ObjectNode(node, path), path);
    value.Fields(nested);
    nested.Finish("record");
  }
  template <class T>
  void Read(const void* node, const std::string& path, Ref<T>& value) {
    std::string reference;
    if (IsNull(node)) {
      value = nullptr;
      return;
    }
    Read(node, path, reference);
    if (reference.empty()) {
      value = nullptr;
      return;
    }
    Defer([&value, reference, path](ContentContext& c) { value = Resolve<T>(c, reference, path); });
  }

  template <class T>
  static Ref<T> Resolve(ContentContext& c, const std::string& reference, const std::string& path);

  int ReadEnum(const void* node, const std::string& path, std::span<const EnumEntry> entries);
  size_t ArraySize(const void* node, const std::string& path, size_t expected);
  const void* Element(const void* node, size_t i);
  const void* ObjectNode(const void* node, const std::string& path);
  std::vector<std::pair<std::string, const void*>> ObjectEntries(const void* node, const std::string& path);
  bool IsNull(const void* node);
  void Defer(std::function<void(ContentContext&)> fixup);

  ContentContext& Context;
  const void* Node;
  std::string Where;
  std::vector<std::string> Consumed;
};

}  // namespace engine

#include "engine/assets/ContentContext.h"
#include "engine/core/GameObject.h"

namespace engine {

template <class T>
Ref<T> FieldReader::Resolve(ContentContext& c, const std::string& reference, const std::string& path) {
  if constexpr (std::is_base_of_v<Component, T> || std::is_same_v<T, GameObject> || std::is_same_v<T, Transform>) {
    GameObject* g = c.FindObject(reference, path);
    if constexpr (std::is_same_v<T, GameObject>) {
      return Ref<T>(g);
    } else if constexpr (std::is_same_v<T, Transform>) {
      return Ref<T>(&g->transform());
    } else {
      T* found = g->template GetComponent<T>();
      if (!found) c.Fail(path, "\"" + reference + "\" has no component of the type this field needs");
      return Ref<T>(found);
    }
  } else {
    Object* asset = c.LoadAsset(reference, typeid(T), path);
    T* typed = dynamic_cast<T*>(asset);
    if (!typed) c.Fail(path, "\"" + reference + "\" is not an asset of the type this field needs");
    return Ref<T>(typed);
  }
}

}  // namespace engine
