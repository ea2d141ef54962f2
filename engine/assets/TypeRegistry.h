#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/TypeCatalog.h"

namespace engine {

class FieldReader;
class FieldCopier;
class FieldVisitor;
struct MethodArgument;

// What a content type says about the values it was given. A type may define
//   void CheckFields(ContentCheck& check) const;
// and call check.Fail(field, reason) for a value it refuses; the loader then refuses the file with
// that field and reason. The first failure is kept.
struct ContentCheck {
  bool Failed = false;
  std::string Field;
  std::string Reason;
  void Fail(std::string fieldName, std::string why) {
    if (Failed) return;
    Failed = true;
    Field = std::move(fieldName);
    Reason = std::move(why);
  }
};

// The types that content files can name: components and data assets, each with its field list, and
// the methods that editor-bound events (ActionEvent) may call on them. Filled once at start-up by the
// engine and by the game (see RegisterEngineTypes and the game's own registration).
class TypeRegistry {
 public:
  struct TypeInfo {
    std::string Name;
    std::type_index Type = typeid(void);
    std::function<std::unique_ptr<Object>()> Create;
    void (*Read)(Object&, FieldReader&) = nullptr;
    void (*Copy)(const Object& from, Object& to, FieldCopier&) = nullptr;
    void (*Check)(const Object&, ContentCheck&) = nullptr;
    // The same field list, shown (and changed) by the in-game developer panel.
    void (*Inspect)(Object&, FieldVisitor&) = nullptr;
    bool IsComponent = false;
  };
  using Method = TypeCatalog::Method;

  template <class T>
  static void Register(std::string name) {
    TypeInfo info;
    info.Name = std::move(name);
    info.Type = typeid(T);
    info.Create = [] {
      auto made = std::make_unique<T>();
      if constexpr (std::is_base_of_v<Behaviour, T>) Behaviour::NoteHooks(*made);
      return made;
    };
    info.Read = [](Object& o, FieldReader& r) { static_cast<T&>(o).Fields(r); };
    info.Copy = &CopyFields<T>;
    info.Inspect = [](Object& o, FieldVisitor& i) { static_cast<T&>(o).Fields(i); };
    if constexpr (requires(const T& t, ContentCheck& c) { t.CheckFields(c); })
      info.Check = [](const Object& o, ContentCheck& c) { static_cast<const T&>(o).CheckFields(c); };
    info.IsComponent = IsComponentType<T>();
    Add(std::move(info));
  }

  // A method with no argument, or with one argument (bool, int, float or string) given in the content.
  template <class T>
  static void RegisterMethod(std::string_view typeName, std::string method, void (T::*fn)()) {
    AddMethod(typeName, std::move(method), 0, &IsA<T>,
              [fn](Object& o, const MethodArgument&) { (static_cast<T&>(o).*fn)(); });
  }
  template <class T, class A>
  static void RegisterMethod(std::string_view typeName, std::string method, void (T::*fn)(A));

  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* Find(const std::type_info& type);
  static const std::string& NameOf(const Object& object);
  // The method registered for the target's type or for a type it derives from; null when unknown.
  static const Method* FindMethod(const Object& target, std::string_view method, int& argumentKind);

 private:
  template <class T>
  static void CopyFields(const Object& from, Object& to, FieldCopier& c);
  template <class T>
  static constexpr bool IsComponentType();
  static void Add(TypeInfo info);
  static void AddMethod(std::string_view typeName, std::string method, int argumentKind, bool (*is)(const Object&),
                        Method fn);
  template <class T>
  static bool IsA(const Object& o) {
    return dynamic_cast<const T*>(&o) != nullptr;
  }
};

}  // namespace engine

#include "engine/assets/FieldCopier.h"
#include "engine/assets/FieldReader.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/ActionEvent.h"
#include "engine/core/Component.h"

namespace engine {

template <class T>
void TypeRegistry::CopyFields(const Object& from, Object& to, FieldCopier& c) {
  FieldCollector collect;
  const_cast<T&>(static_cast<const T&>(from)).Fields(collect);
  FieldAssigner assign(collect.Addresses(), c);
  static_cast<T&>(to).Fields(assign);
}

template <class T>
constexpr bool TypeRegistry::IsComponentType() {
  return std::is_base_of_v<Component, T>;
}

template <class T, class A>
void TypeRegistry::RegisterMethod(std::string_view typeName, std::string method, void (T::*fn)(A)) {
  using Arg = std::decay_t<A>;
  AddMethod(typeName, std::move(method), MethodArgument::KindOf<Arg>(), &IsA<T>,
            [fn](Object& o, const MethodArgument& a) { (static_cast<T&>(o).*fn)(a.As<Arg>()); });
}

}  // namespace engine
