/*
 * Keeps one process-wide table of content types, found by name or by C++ type, and a list of
 * methods that can be called by name. Adding to either also installs a catalog through which the
 * object model asks the same table. Registration and type lookups share one mutex.
 */
#include "engine/assets/TypeRegistry.h"

#include <mutex>

namespace engine {
namespace {

struct MethodEntry {
  std::string TypeName;
  std::string Name;
  int ArgumentKind;
  bool (*Is)(const Object&);
  TypeRegistry::Method Fn;
};

struct Registry {
  // Owns the entries on the heap, so the plain pointers in both maps, and those Find returns, stay
  // good while this vector grows.
  std::vector<std::unique_ptr<TypeRegistry::TypeInfo>> Types;
  std::unordered_map<std::string, TypeRegistry::TypeInfo*> ByName;
  std::unordered_map<std::type_index, TypeRegistry::TypeInfo*> ByType;
  std::vector<MethodEntry> Methods;
  std::mutex Mutex;
};

Registry& R() {
  static Registry r;
  return r;
}

// The registry as the object model asks it (component names, methods for bound events).
class RegistryCatalog final : public TypeCatalog {
 public:
  const std::string& NameOf(const Object& object) const override { return TypeRegistry::NameOf(object); }
  const Method* FindMethod(const Object& target, std::string_view method, int& argumentKind) const override {
    return TypeRegistry::FindMethod(target, method, argumentKind);
  }
};

void InstallCatalog() {
  static const RegistryCatalog catalog;
  TypeCatalog::Install(catalog);
}

}  // namespace

void TypeRegistry::Add(TypeInfo info) {
  InstallCatalog();
  Registry& r = R();
  std::lock_guard lock(r.Mutex);
  // The first entry under a name wins. One C++ type added under two names is found by both, but
  // the lookup by type then gives the later one.
  if (r.ByName.count(info.Name)) return;  // registering twice is harmless
  auto owned = std::make_unique<TypeInfo>(std::move(info));
  r.ByName[owned->Name] = owned.get();
  r.ByType[owned->Type] = owned.get();
  r.Types.push_back(std::move(owned));
}

void TypeRegistry::AddMethod(std::string_view typeName, std::string method, int argumentKind, bool (*is)(const Object&),
                             Method fn) {
  InstallCatalog();
  Registry& r = R();
  std::lock_guard lock(r.Mutex);
  for (const MethodEntry& m : r.Methods)
    if (m.TypeName == typeName && m.Name == method) return;
  r.Methods.push_back({std::string(typeName), std::move(method), argumentKind, is, std::move(fn)});
}

const TypeRegistry::TypeInfo* TypeRegistry::Find(std::string_view name) {
  Registry& r = R();
  std::lock_guard lock(r.Mutex);
  auto it = r.ByName.find(std::string(name));
  return it == r.ByName.end() ? nullptr : it->second;
}

const TypeRegistry::TypeInfo* TypeRegistry::Find(const std::type_info& type) {
  Registry& r = R();
  std::lock_guard lock(r.Mutex);
  auto it = r.ByType.find(type);
  return it == r.ByType.end() ? nullptr : it->second;
}

const std::string& TypeRegistry::NameOf(const Object& object) {
  static const std::string unknown = "Component";
  // typeid gives the object's exact dynamic type, so an unregistered subclass of a registered type
  // gets the fallback name, not its base's.
  const TypeInfo* info = Find(typeid(object));
  return info ? info->Name : unknown;
}

const TypeRegistry::Method* TypeRegistry::FindMethod(const Object& target, std::string_view method, int& argumentKind) {
  Registry& r = R();
  // Entries are tried in registration order and Is accepts derived objects. When a base and a
  // derived type both register the same method name, a derived object gets whichever was
  // registered first.
  for (const MethodEntry& m : r.Methods)
    if (m.Name == method && m.Is(target)) {
      argumentKind = m.ArgumentKind;
      return &m.Fn;
    }
  return nullptr;
}

}  // namespace engine
