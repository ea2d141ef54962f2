#pragma once
#include "engine/physics/ColliderDesc.h"

namespace engine {

enum class TriggerEventType { Enter, Exit };

// One collider starting or ceasing to touch one trigger. The ids may be stale by the time the event
// is read (an Exit queued by a removal names the removed collider); the user pointers are the ones
// the colliders had when the event was queued.
struct TriggerEvent {
  TriggerEventType Type = TriggerEventType::Enter;
  ColliderId Trigger;
  ColliderId Other;
  void* TriggerUser = nullptr;
  void* OtherUser = nullptr;
};

}  // namespace engine
