#include "engine/core/Object.h"

namespace engine {

class ObjectTable {
 public:
  SlotMap<Object*> slots{1};  // slot 0 is never used

  ObjectTable() { Object::table = &slots; }
  ~ObjectTable() { Object::table = nullptr; }
};

namespace {

ObjectTable& Table() {
  static ObjectTable table;
  return table;
}

}  // namespace

Object::Object() {
  SlotMap<Object*>& slots = Table().slots;
  slot = slots.Insert();
  slots[slot] = this;
  generation = slots.GenerationAt(slot);
}

Object::Object(const Object&) : Object() {}

Object::~Object() { Table().slots.Erase(slot); }

uint32_t Object::LiveCount() { return Table().slots.LiveCount(); }

}  // namespace engine
