#pragma once
// Ray casts against the colliders of the running engine. Every cast first brings the world up to
// date with the transforms and layers (PhysicsSystem::SyncTransforms), so it sees colliders moved
// earlier in the same frame. Directions need not be unit length. A cast is refused, with no hit,
// when the origin or direction is not finite, the direction is zero, maxDistance is NaN or
// negative, or no engine is running. A ray that starts inside a box, sphere or capsule does not see
// that collider.
#include <cmath>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/geometry/Ray.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RayHit.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

// Whether a cast sees trigger colliders; Ignore unless asked.
using QueryTriggerInteraction = TriggerInteraction;

class Physics {
 public:
  // The closest collider along the ray within maxDistance (world units; infinity: unlimited) whose
  // layer is in layerMask; `hit` describes it. False, with `hit` reset, when there is none.
  static bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance = INFINITY,
                      LayerMask layerMask = ALL_LAYERS,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  // Whether anything is hit at all.
  static bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = INFINITY,
                      LayerMask layerMask = ALL_LAYERS,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = INFINITY, LayerMask layerMask = ALL_LAYERS,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  static bool Raycast(const Ray& ray, float maxDistance = INFINITY, LayerMask layerMask = ALL_LAYERS,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

  // Every collider along the ray, closest first, each once; empty when nothing is hit.
  static std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance = INFINITY,
                                            LayerMask layerMask = ALL_LAYERS,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = INFINITY,
                                            LayerMask layerMask = ALL_LAYERS,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

  // Brings the world up to date with the transforms now; casts do it by themselves.
  static void SyncTransforms();
};

}  // namespace engine
