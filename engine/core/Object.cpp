/*
 * Gives each object a slot in one shared table on construction and frees it on destruction; Ref
 * lookups read that table.
 */
#include "engine/core/Object.h"

namespace engine {

class ObjectTable {
 public:
  SlotMap<Object*> Slots{1};  // slot 0 is never used

  ObjectTable() { Object::Registry = &Slots; }
  ~ObjectTable() { Object::Registry = nullptr; }
};

namespace {

ObjectTable& Table() {
  // Built at the latest inside the first Object constructor, so it outlives objects with static
  // storage.
  static ObjectTable table;
  return table;
}

}  // namespace

Object::Object() {
  SlotMap<Object*>& slots = Table().Slots;
  Slot = slots.Insert();
  slots[Slot] = this;
  SlotGeneration = slots.GenerationAt(Slot);
}

Object::Object(const Object&) : Object() {}

// Runs after the derived destructors, so a Ref still resolves while those are running.
Object::~Object() { Table().Slots.Erase(Slot); }

uint32_t Object::LiveCount() { return Table().Slots.LiveCount(); }

}  // namespace engine
