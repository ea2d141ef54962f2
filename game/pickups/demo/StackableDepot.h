#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/pickups/StackableType.h"

namespace quorvel {

class StackableHolder;

// A drop-off point of the demo scene: while other holders touch its trigger, its own holder takes
// their items of `Type`, one hand-over per frame at most (paced by the holder).
class StackableDepot : public engine::Behaviour {
 public:
  StackableType Type = StackableType::INGOT;

  template <class V>
  void Fields(V& v) {
    v("Type", Type);
  }

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void Update() override;

 private:
  std::vector<engine::Ref<StackableHolder>> Touching;  // the other holders inside the trigger
};

}  // namespace quorvel
