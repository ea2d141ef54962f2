#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/Fields.h"
#include "engine/core/ActionEvent.h"
#include "engine/core/Ref.h"

namespace engine {

// Maps the objects of a template to their copies while it is instantiated. References that point
// inside the template are remapped to the copies; references to anything else are kept.
// The pairs are a list in key order: a template's objects mostly come in the order of their slots,
// so each new pair goes to the end, and a look-up is a binary search.
class FieldCopier {
 public:
  void Map(const Object& from, Object& to) {
    const uint64_t key = Key(from.SlotIndex(), from.Generation());
    if (Pairs.empty() || Pairs.back().From < key) {
      Pairs.push_back({key, &to});
      return;
    }
    auto it = std::lower_bound(Pairs.begin(), Pairs.end(), key, Before);
    if (it != Pairs.end() && it->From == key)
      it->To = &to;
    else
      Pairs.insert(it, {key, &to});
  }
  Object* Mapped(uint32_t slot, uint32_t generation) const {
    const uint64_t key = Key(slot, generation);
    auto it = std::lower_bound(Pairs.begin(), Pairs.end(), key, Before);
    return it == Pairs.end() || it->From != key ? nullptr : it->To;
  }

 private:
  struct Pair {
    uint64_t From;
    Object* To;
  };
  static uint64_t Key(uint32_t slot, uint32_t gen) { return (static_cast<uint64_t>(slot) << 32) | gen; }
  static bool Before(const Pair& p, uint64_t key) { return p.From < key; }
  std::vector<Pair> Pairs;
};

// First pass of a copy: the addresses of the source's fields, in declaration order. Most types have
// a handful of fields, kept here without a heap block; a long list moves to the heap.
class FieldCollector {
 public:
  template <class T>
  void operator()(const char*, T& field) {
    if (Heap.empty() && Count < Inline.size()) {
      Inline[Count++] = &field;
      return;
    }
    if (Heap.empty()) Heap.assign(Inline.begin(), Inline.end());
    Heap.push_back(&field);
  }
  std::span<void* const> Addresses() const {
    return Heap.empty() ? std::span<void* const>(Inline.data(), Count) : std::span<void* const>(Heap);
  }

 private:
  std::array<void*, 16> Inline{};
  size_t Count = 0;
  std::vector<void*> Heap;
};

// Second pass: the same field list walked on the copy, assigning from the collected addresses.
class FieldAssigner {
 public:
  FieldAssigner(std::span<void* const> from, FieldCopier& copier) : Source(from), Copier(copier) {}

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
      FieldAssigner nested(c.Addresses(), Copier);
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

  std::span<void* const> Source;
  FieldCopier& Copier;
  size_t Next = 0;
};

}  // namespace engine
