#include "engine/assets/TypeRegistry.h"

#include <mutex>

namespace engine {
namespace {

struct MethodEntry {
  std::string typeName;
  std::string name;
  int argumentKind;
  bool (*is)(const Object&);
  TypeRegistry::Method fn;
};

struct Registry {
  std::vector<std::unique_ptr<TypeRegistry::TypeInfo>> types;
  std::unordered_map<std::string, TypeRegistry::TypeInfo*> byName;
  std::unordered_map<std::type_index, TypeRegistry::TypeInfo*> byType;
  std::vector<MethodEntry> methods;
  std::mutex mutex;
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
  std::lock_guard lock(r.mutex);
  if (r.byName.count(info.name)) return;  // registering twice is harmless
  auto owned = std::make_unique<TypeInfo>(std::move(info));
  r.byName[owned->name] = owned.get();
  r.byType[owned->type] = owned.get();
  r.types.push_back(std::move(owned));
}

void TypeRegistry::AddMethod(std::string_view typeName, std::string method, int argumentKind, bool (*is)(const Object&),
                             Method fn) {
  InstallCatalog();
  Registry& r = R();
  std::lock_guard lock(r.mutex);
  for (const MethodEntry& m : r.methods)
    if (m.typeName == typeName && m.name == method) return;
  r.methods.push_back({std::string(typeName), std::move(method), argumentKind, is, std::move(fn)});
}

const TypeRegistry::TypeInfo* TypeRegistry::Find(std::string_view name) {
  Registry& r = R();
  std::lock_guard lock(r.mutex);
  auto it = r.byName.find(std::string(name));
  return it == r.byName.end() ? nullptr : it->second;
}

const TypeRegistry::TypeInfo* TypeRegistry::Find(const std::type_info& type) {
  Registry& r = R();
  std::lock_guard lock(r.mutex);
  auto it = r.byType.find(type);
  return it == r.byType.end() ? nullptr : it->second;
}

const std::string& TypeRegistry::NameOf(const Object& object) {
  static const std::string unknown = "Component";
  const TypeInfo* info = Find(typeid(object));
  return info ? info->name : unknown;
}

const TypeRegistry::Method* TypeRegistry::FindMethod(const Object& target, std::string_view method, int& argumentKind) {
  Registry& r = R();
  for (const MethodEntry& m : r.methods)
    if (m.name == method && m.is(target)) {
      argumentKind = m.argumentKind;
      return &m.fn;
    }
  return nullptr;
}

}  // namespace engine
