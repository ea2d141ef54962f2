#pragma once
#include <glm/vec3.hpp>

#include "engine/physics/ColliderDesc.h"

namespace engine {

// Whether a ray cast sees trigger colliders. Ignore is what the game's casts want: triggers are
// zones, not surfaces.
enum class TriggerInteraction { Ignore, Collide };

// Where a ray met a collider.
struct RayHit {
  glm::vec3 Point{0.0f};
  glm::vec3 Normal{0.0f, 1.0f, 0.0f};  // unit length, facing back towards the ray's origin
  float Distance = 0.0f;               // from the ray's origin, in world units
  ColliderId Collider;
  int Layer = 0;
  void* User = nullptr;  // the collider's ColliderDesc::User
};

}  // namespace engine
