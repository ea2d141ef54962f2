#pragma once
#include <cassert>
#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A weak handle to an object that may die. "Absent or destroyed" is `!ref`, everywhere: a Ref tests
// false when it was never set and once its object has been removed (at the end of the frame in which
// it was destroyed). It never dangles.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) {
    if (object) {
      SlotNumber = object->SlotIndex();
      Stamp = object->Generation();
    }
  }
  Ref(T& object) : Ref(&object) {}
  // clang-format 14 cannot lay out a requires clause:
  // clang-format off
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}
  // clang-format on

  // The object, or null when absent or destroyed.
  T* Get() const { return static_cast<T*>(Object::Lookup(SlotNumber, Stamp)); }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    T* p = Get();
    assert(p && "Ref used after its object was destroyed");
    return p;
  }
  T& operator*() const { return *operator->(); }

  // Two refs are equal when they name the same live object, or are both absent or destroyed.
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

  // The identity the ref was set to, alive or not (for remapping and hashing).
  uint32_t Slot() const { return SlotNumber; }
  uint32_t SlotGeneration() const { return Stamp; }

 private:
  uint32_t SlotNumber = 0;
  uint32_t Stamp = 0;
};

// Downcast of a live object; null when absent, destroyed or of another type.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
  return Ref<T>(dynamic_cast<T*>(r.Get()));
}

}  // namespace engine
