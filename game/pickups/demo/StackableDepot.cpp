/*
 * Tracks the holders inside the trigger and lets the depot's own holder draw from them each frame.
 * Enter and exit keep the list; Update only reads it after dropping destroyed holders.
 */
#include "game/pickups/demo/StackableDepot.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/pickups/StackableHolder.h"

namespace quorvel {

void StackableDepot::OnTriggerEnter(engine::Collider& other) {
  StackableHolder* giver = other.GetComponent<StackableHolder>();
  if (!giver || giver == GetComponent<StackableHolder>()) return;
  if (std::find(Touching.begin(), Touching.end(), engine::Ref<StackableHolder>(giver)) == Touching.end())
    Touching.emplace_back(giver);
}

void StackableDepot::OnTriggerExit(engine::Collider& other) {
  const engine::Ref<StackableHolder> giver(other.GetComponent<StackableHolder>());
  std::erase_if(Touching, [&](const engine::Ref<StackableHolder>& h) { return !h || h == giver; });
}

void StackableDepot::Update() {
  StackableHolder* holder = GetComponent<StackableHolder>();
  if (!holder) return;
  std::erase_if(Touching, [](const engine::Ref<StackableHolder>& h) { return !h; });
  // The first giver with a fitting item wins the frame, since its hand-over restarts the delay;
  // one with nothing to give does not use it up.
  for (const engine::Ref<StackableHolder>& giver : Touching) holder->Collect(*giver, Type);
}

}  // namespace quorvel
