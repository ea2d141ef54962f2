#pragma once
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace engine {

// Where a ray cast (Physics.h) met a collider. The refs test false once the collider's object has
// been removed, so a hit kept past the end of its frame is safe to test.
struct RaycastHit {
  glm::vec3 Point{0.0f};
  glm::vec3 Normal{0.0f, 1.0f, 0.0f};  // unit length, facing back towards the ray's origin
  float Distance = 0.0f;               // from the ray's origin, in world units
  Ref<Collider> HitCollider;
  Ref<Transform> HitTransform;  // the collider's object's transform
  Ref<GameObject> HitObject;
};

}  // namespace engine
