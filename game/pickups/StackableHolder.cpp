/*
 * Keeps a list of item references matched to slots in a vertical stack. The hand-over checks type
 * and delay before it takes an item from the giver, then ends in the single-item Collect. Removal
 * drops dead references and gives the remaining resting items their slots again.
 */
#include "game/pickups/StackableHolder.h"

#include <algorithm>

#include "engine/platform/Haptics.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Time.h"
#include "game/pickups/Stackable.h"

namespace quorvel {

bool StackableHolder::Accepts(StackableType stackableType) const {
  return std::find(Accepted.begin(), Accepted.end(), stackableType) != Accepted.end();
}

void StackableHolder::Collect(Stackable& stackable) {
  if (!Accepts(stackable.Type())) return;
  CurrentStackables.emplace_back(&stackable);
  stackable.Collect(*this);
  engine::Platform::Haptic().Light();
}

void StackableHolder::Collect(StackableHolder& holder, StackableType stackableType) {
  if (!Accepts(stackableType)) return;
  const float now = engine::Time::Now();
  // LastCollectionTime starts at -1, so a first hand-over at time 0 passes: 0 is not below -0.925.
  if (now < LastCollectionTime + DelayBetweenStacking) return;
  Stackable* item = holder.RemoveStackable(stackableType);
  if (!item) return;
  Collect(*item);
  LastCollectionTime = now;
  engine::Platform::Haptic().Light();
}

Stackable* StackableHolder::RemoveStackable(StackableType stackableType) {
  Stackable* found = nullptr;
  for (auto it = CurrentStackables.rbegin(); it != CurrentStackables.rend(); ++it) {
    Stackable* s = it->Get();
    if (s && s->Type() == stackableType) {
      found = s;
      // The base of a reverse iterator lies one element further on, so next(it).base() is the
      // found item; the break must follow because erase invalidates the iterators.
      CurrentStackables.erase(std::next(it).base());
      break;
    }
  }
  ReorganizeStackables();
  return found;
}

glm::vec3 StackableHolder::GetLocalHolderDestination() const {
  // Three items give 0.3 * 2 = 0.6. The count becomes a float before the subtraction, so an empty
  // stack gives -0.3 instead of wrapping around.
  return {0.0f, StackablesHeight * (static_cast<float>(CurrentStackables.size()) - 1.0f), 0.0f};
}

void StackableHolder::ReorganizeStackables() {
  std::erase_if(CurrentStackables, [](const engine::Ref<Stackable>& s) { return !s; });
  for (size_t i = 0; i < CurrentStackables.size(); ++i) {
    Stackable& s = *CurrentStackables[i];
    const glm::vec3 slot(0.0f, StackablesHeight * static_cast<float>(i), 0.0f);
    // An item in flight is never moved: placed by its local position at the roots of its scene, it
    // would jump to the world's origin. One flying here takes its new slot as its target instead.
    if (s.currentHolder()) {
      if (s.currentHolder() == this) s.LocalHolderPos = slot;
      continue;
    }
    s.transform().SetLocalPosition(slot);
  }
}

}  // namespace quorvel
