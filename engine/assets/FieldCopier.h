#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/assets/Fields.h"
#include "engine/core/ActionEvent.h"
#include "engine/core/Ref.h"

namespace engine {

// Maps the objects of a template to their copies while it is instantiated. References that point
// inside the template are remapped to the copies; references to anything else are kept.
class FieldCopier {
 public:
  void Map(const Object& from, Object& to) { Table[Key(from.SlotIndex(), from.Generation())] = &to; }
  Object* Mapped(uint32_t slot, uint32_t generation) const {
    auto it = Table.find(Key(slot, generation));
    return it == Table.end() ? nullptr : it->second;
  }

 private:
  static uint64_t Key(uint32_t slot, uint32_t gen) { return (static_cast<uint64_t>(slot) << 32) | gen; }
  std::unordered_map<uint64_t, Object*> Table;
};

// First pass of a copy: the addresses of the source's fields, in declaration order.
struct FieldCollector {
  std::vector<void*> Addresses;
  template <class T>
  void operator()(const char*, T& field) {
    Addresses.push_back(&field);
  }
};

// Second pass: the same field list walked on the copy, assigning from the collected addresses.
class FieldAssigner {
 public:
  FieldAssigner(const std::vector<void*>& from, FieldCopier& copier) : Source(from), Copier(copier) {}

  template <class T>
  void operator()(const char*, T& field) {
    Assign(field, *static_cast<const T*>(Source[Next++]));
  }

 private:
  template <class T>
  void Assign(T& to, const T& from) {
    if constexpr (HasFields<T>) {
      FieldCollector c;
      const_cast<T&>(from).Fields(c);
      FieldAssigner nested(c.Addresses, Copier);
      to.Fields(nested);
    } else {
      to = from;
    }
  }
  template <class T>
  void Assign(Ref<T>& to, const Ref<T>& from) {
    Object* mapped = Copier.Mapped(from.Slot(), from.SlotGeneration());
    to = mapped ? Ref<T>(static_cast<T*>(mapped)) : from;
  }
  template <class T>
  void Assign(std::vector<T>& to, const std::vector<T>& from) {
    to.clear();
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) Assign(to[i], from[i]);
  }
  template <class T>
  void Assign(std::map<std::string, T>& to, const std::map<std::string, T>& from) {
    to.clear();
    for (const auto& [key, value] : from) Assign(to[key], value);
  }
  template <class T, size_t N>
  void Assign(std::array<T, N>& to, const std::array<T, N>& from) {
    for (size_t i = 0; i < N; ++i) Assign(to[i], from[i]);
  }
  void Assign(ActionEvent& to, const ActionEvent& from) {
    to.Calls = from.Calls;
    for (ActionEvent::Call& c : to.Calls) Assign(c.Target, c.Target);
  }

  const std::vector<void*>& Source;
  FieldCopier& Copier;
  size_t Next = 0;
};

}  // namespace engine
