/*
 * Folds the battle's state into one 64-bit number, byte by byte, through a single running hash.
 * Because each value is mixed into the result of those before it, the order of the calls is part
 * of the digest: changing, adding or moving one gives different digests for the same state.
 * Objects that are absent contribute nothing.
 */
#include "game/replay/StateDigest.h"

#include <cstring>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/bomb/Bomb.h"
#include "game/progression/InventoryManager.h"
#include "game/units/EnergyManager.h"
#include "game/units/Unit.h"
#include "game/units/UnitsManager.h"

namespace quorvel {

namespace {

struct Hasher {
  uint64_t H = 14695981039346656037ull;
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      H ^= p[i];
      H *= 1099511628211ull;
    }
  }
  void Int(int64_t v) { Bytes(&v, sizeof v); }
  // The float's raw bits are hashed, so the slightest difference shows, and 0.0 and -0.0 count as
  // different.
  void Float(float v) { Bytes(&v, sizeof v); }
  void Vec(const glm::vec3& v) {
    Float(v.x);
    Float(v.y);
    Float(v.z);
  }
};

}  // namespace

uint64_t StateDigest() {
  Hasher h;
  if (UnitsManager* units = UnitsManager::Instance.Get()) {
    for (const auto* list : {&units->PlayerUnits(), &units->AIUnits()}) {
      // The size marks where each list begins, so a unit moving between the lists cannot go
      // unnoticed.
      h.Int(static_cast<int64_t>(list->size()));
      for (const engine::Ref<Unit>& unit : *list) {
        if (!unit) {
          // A destroyed unit still leaves a mark at its place in the list.
          h.Int(-1);
          continue;
        }
        h.Int(static_cast<int>(unit->Team));
        h.Int(static_cast<int>(unit->unitType()));
        h.Int(unit->Health());
        h.Vec(unit->transform().Position());
      }
    }
  }
  if (Bomb* bomb = engine::FindObjectOfType<Bomb>()) {
    h.Vec(bomb->transform().Position());
    h.Float(bomb->CurrentProgress());
  }
  if (EnergyManager* energy = EnergyManager::Instance.Get()) h.Int(energy->CurrentEnergy);
  if (InventoryManager* inventory = InventoryManager::Instance.Get())
    h.Int(inventory->GetResourceAmmount(ResourceType::GOLD));
  return h.H;
}

}  // namespace quorvel
