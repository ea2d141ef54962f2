#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/pickups/StackableType.h"

namespace quorvel {

class Stackable;

// A carrier of stackable items: a vertical stack under its anchor, bottom first, slot i at
// (0, STACKABLES_HEIGHT * i, 0) in the anchor's space. Items of the types it accepts join the top;
// a hand-over takes the top-most item of a type from another holder, one per
// DELAY_BETWEEN_STACKING of game time at most. The stack holds references only: the items belong
// to their scene.
class StackableHolder : public engine::Behaviour {
 public:
  // Vertical distance between two stacked items.
  const float StackablesHeight = 0.3f;
  // Minimum game time between two hand-overs taken from other holders, in seconds.
  const float DelayBetweenStacking = 0.075f;

  template <class V>
  void Fields(V& v) {
    v("SuitableTypes", Accepted);
    v("currentStackables", CurrentStackables);
    v("StackablesHolder", StackParent);
  }

  const std::vector<StackableType>& SuitableTypes() const { return Accepted; }
  const std::vector<engine::Ref<Stackable>>& currentStackables() const { return CurrentStackables; }
  // The anchor of the stack; none when it was never set or has been destroyed.
  engine::Transform* StackablesHolder() const { return StackParent.Get(); }

  // Puts the item on top of the stack and starts its flight there, with a light pulse; an item of
  // a type this holder does not accept is left alone.
  void Collect(Stackable& stackable);
  // The hand-over: takes the top-most item of `stackableType` from `holder` onto this stack, unless
  // this holder does not accept the type or the last hand-over was less than
  // DELAY_BETWEEN_STACKING ago. Meant to be called every frame while two holders touch.
  void Collect(StackableHolder& holder, StackableType stackableType);
  // Takes the top-most item of `stackableType` out of the stack, closing the gap it leaves; null
  // when the stack holds none.
  Stackable* RemoveStackable(StackableType stackableType);
  // The stack-space position of the newest slot, (0, STACKABLES_HEIGHT * (count - 1), 0).
  glm::vec3 GetLocalHolderDestination() const;

 protected:
  std::vector<StackableType> Accepted;
  std::vector<engine::Ref<Stackable>> CurrentStackables;
  engine::Ref<engine::Transform> StackParent;

 private:
  bool Accepts(StackableType stackableType) const;
  // Puts every listed item in slot i of its place in the list; destroyed items leave the list.
  void ReorganizeStackables();

  float LastCollectionTime = -1;  // game time of the last hand-over taken from another holder
};

}  // namespace quorvel
