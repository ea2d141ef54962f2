#include "engine/core/Object.h"

#include <cassert>
#include <vector>

namespace engine {

class ObjectTable {
 public:
  using Slot = Object::SlotEntry;
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used
  uint32_t freeHead = 0;
  uint32_t live = 0;

  ObjectTable() { Publish(); }
  ~ObjectTable() {
    Object::slots = nullptr;
    Object::slotCount = 0;
  }
  void Publish() {
    Object::slots = slots.data();
    Object::slotCount = static_cast<uint32_t>(slots.size());
  }

  uint32_t Acquire(Object* object, uint32_t& generation) {
    uint32_t index;
    if (freeHead != 0) {
      index = freeHead;
      freeHead = slots[index].nextFree;
    } else {
      index = static_cast<uint32_t>(slots.size());
      slots.push_back(Slot{});
      Publish();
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

namespace {

ObjectTable& Table() {
  static ObjectTable table;
  return table;
}

}  // namespace

Object::Object() { slot = Table().Acquire(this, generation); }

Object::Object(const Object&) : Object() {}

Object::~Object() { Table().Release(slot); }

uint32_t Object::LiveCount() { return Table().live; }

}  // namespace engine
