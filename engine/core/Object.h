#pragma once
#include <cstdint>

#include "engine/core/SlotMap.h"

namespace engine {

// The base of everything a Ref<T> can point at: scene objects, components and assets.
//
// Every object holds a slot in one table with a generation count. A Ref remembers the slot and the
// generation it saw; once the object is gone the slot's generation moves on and the Ref tests false.
// The table lives on the main thread only: objects are created and destroyed there.
class Object {
 public:
  Object();
  // A copy is a new object with an identity of its own.
  Object(const Object&);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  uint32_t SlotIndex() const { return Slot; }
  uint32_t Generation() const { return SlotGeneration; }

  // True from the call of Destroy until the object is removed at the end of the frame.
  bool IsDestroyPending() const { return DestroyPending; }

  // The live object in a slot, or null when the generation does not match (destroyed, or never set).
  // Inline: every Ref is resolved through it, thousands of times a battle frame.
  static Object* Lookup(uint32_t slot, uint32_t generation) {
    if (!Registry) return nullptr;
    Object* const* object = Registry->Find(slot, generation);
    return object ? *object : nullptr;
  }
  // Number of live objects; used by leak checks in tests and benchmarks.
  static uint32_t LiveCount();

 protected:
  friend class World;
  friend class GameObject;
  bool DestroyPending = false;

 private:
  friend class ObjectTable;
  // The table as Lookup reads it: set while the table exists, null before the first object and after
  // the table is gone. Slot 0 is never given out, so a default Ref never matches.
  static inline const SlotMap<Object*>* Registry = nullptr;

  uint32_t Slot = 0;
  uint32_t SlotGeneration = 0;
};

}  // namespace engine
