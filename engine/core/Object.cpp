/*
 * Gives each object a table slot with a generation count and turns a slot and generation back into
 * a pointer. The constructor takes a slot and the destructor returns it with its generation
 * raised, so Lookup gives null for a handle to a dead object whose slot has since been reused.
 */
#include "engine/core/Object.h"

#include <cassert>
#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;  // generation 0 is never given out, so a default Ref never matches
  uint32_t nextFree = 0;
};

struct ObjectTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used
  uint32_t freeHead = 0;
  uint32_t live = 0;

  uint32_t Acquire(Object* object, uint32_t& generation) {
    uint32_t index;
    // Index 0 marks the end of the free list, which is why slot 0 stays unused. The last slot
    // released is the first reused: freeing 3 and then 5 hands out 5, then 3.
    if (freeHead != 0) {
      index = freeHead;
      freeHead = slots[index].nextFree;
    } else {
      index = static_cast<uint32_t>(slots.size());
      slots.push_back(Slot{});
    }
    slots[index].object = object;
    generation = slots[index].generation;
    ++live;
    return index;
  }

  void Release(uint32_t index) {
    Slot& s = slots[index];
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;
    s.nextFree = freeHead;
    freeHead = index;
    --live;
  }
};

ObjectTable& Table() {
  static ObjectTable table;
  return table;
}

}  // namespace

Object::Object() { slot = Table().Acquire(this, generation); }

Object::Object(const Object&) : Object() {}

Object::~Object() { Table().Release(slot); }

Object* Object::Lookup(uint32_t slot, uint32_t generation) {
  ObjectTable& t = Table();
  if (slot == 0 || slot >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[slot];
  return s.generation == generation ? s.object : nullptr;
}

uint32_t Object::LiveCount() { return Table().live; }

}  // namespace engine
