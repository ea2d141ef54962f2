#pragma once
#include <array>
#include <map>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/Fields.h"
#include "engine/core/ActionEvent.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"

namespace engine {

class Object;

// A type's field list walked for a person looking at it while the game runs: the same Fields()
// that loads the type from content hands each field, by kind, to one of the members below, which may
// show it and change it in place. Lists, maps and nested records open a group of their own; a kind
// that cannot be shown as a value (a list of event calls, say) is named with Other.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  virtual void Bool(const char* name, bool& value) = 0;
  virtual void Int(const char* name, int& value) = 0;
  virtual void Float(const char* name, float& value) = 0;
  virtual void Text(const char* name, std::string& value) = 0;
  // vec2, vec3, vec4 and quaternions (count 2 to 4, quaternions as x y z w).
  virtual void Floats(const char* name, float* values, int count) = 0;
  virtual void Colour(const char* name, Color& value) = 0;
  // An enumeration: `value` is one of `entries`; answers true when it was changed.
  virtual bool Enum(const char* name, int& value, std::span<const EnumEntry> entries) = 0;
  // A reference: the object it names, or null when it names none or its object is gone.
  virtual void Reference(const char* name, Object* target) = 0;
  // A group (a list of `count` items, a map, a record); the members follow when it answers true,
  // closed by CloseGroup.
  virtual bool OpenGroup(const char* name, size_t count) = 0;
  virtual void CloseGroup() = 0;
  virtual void Other(const char* name, const char* kind) = 0;

  template <class T>
  void operator()(const char* name, T& field) {
    Visit(name, field);
  }

 private:
  void Visit(const char* name, bool& v) { Bool(name, v); }
  void Visit(const char* name, int& v) { Int(name, v); }
  void Visit(const char* name, float& v) { Float(name, v); }
  void Visit(const char* name, std::string& v) { Text(name, v); }
  void Visit(const char* name, glm::vec2& v) { Floats(name, &v.x, 2); }
  void Visit(const char* name, glm::vec3& v) { Floats(name, &v.x, 3); }
  void Visit(const char* name, glm::vec4& v) { Floats(name, &v.x, 4); }
  void Visit(const char* name, glm::quat& v) { Floats(name, &v.x, 4); }
  void Visit(const char* name, Color& v) { Colour(name, v); }
  void Visit(const char* name, ActionEvent& v) { Other(name, v.Calls.empty() ? "event (no calls)" : "event"); }
  template <class T>
  void Visit(const char* name, Ref<T>& v) {
    Reference(name, v.Get());
  }
  template <class T>
  void Visit(const char* name, std::vector<T>& v) {
    Items(name, v.data(), v.size());
  }
  template <class T, size_t N>
  void Visit(const char* name, std::array<T, N>& v) {
    Items(name, v.data(), N);
  }
  template <class T>
  void Visit(const char* name, std::map<std::string, T>& v) {
    if (!OpenGroup(name, v.size())) return;
    for (auto& [key, item] : v) Visit(key.c_str(), item);
    CloseGroup();
  }
  template <class T>
  void Visit(const char* name, T& v) {
    if constexpr (std::is_enum_v<T>) {
      if constexpr (requires { EnumTraits<T>::Entries(); }) {
        int value = static_cast<int>(v);
        if (Enum(name, value, EnumTraits<T>::Entries())) v = static_cast<T>(value);
      } else {
        Other(name, "enumeration");
      }
    } else if constexpr (HasFields<T>) {
      if (!OpenGroup(name, 0)) return;
      v.Fields(*this);
      CloseGroup();
    } else {
      Other(name, "value");
    }
  }
  template <class T>
  void Items(const char* name, T* items, size_t count) {
    if (!OpenGroup(name, count)) return;
    for (size_t i = 0; i < count; ++i) {
      const std::string label = std::to_string(i);
      Visit(label.c_str(), items[i]);
    }
    CloseGroup();
  }
};

}  // namespace engine
