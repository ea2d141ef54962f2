/*
 * Turns static ray cast calls into queries on the running engine: fetch its PhysicsSystem, sync
 * the queried layers, cast in its PhysicsWorld, then translate each RayHit into a RaycastHit that
 * names the component. The Ray overloads only unpack and forward, so one cast syncs once. Nothing
 * is kept here between calls.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {
namespace {

// The running engine's physics, brought up to date for a query of the given layers; null without an
// engine.
PhysicsSystem* QuerySystem(LayerMask layers = ALL_LAYERS) {
  if (!World::HasCurrent()) return nullptr;
  PhysicsSystem& system = World::Current().Service<PhysicsSystem>();
  // Moved colliders on other layers may keep old poses after this, so the cast that follows must
  // use the same mask.
  system.SyncTransforms(layers);
  return &system;
}

RaycastHit ToHit(const RayHit& h) {
  RaycastHit hit;
  hit.Point = h.Point;
  hit.Normal = h.Normal;
  hit.Distance = h.Distance;
  // PhysicsSystem::Add stored this pointer from a Collider*, so the cast back from void* must name
  // exactly that type.
  if (auto* c = static_cast<Collider*>(h.User)) {
    hit.HitCollider = c;
    hit.HitTransform = &c->transform();
    hit.HitObject = c->gameObject();
  }
  return hit;
}

}  // namespace

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
  // The origin is a copy, so a caller may pass hit.Point as origin and still reuse the same hit.
  hit = {};
  PhysicsSystem* system = QuerySystem(layerMask);
  if (!system) return false;
  const std::optional<RayHit> found = system->World().Raycast(origin, direction, maxDistance, layerMask, triggers);
  if (!found) return false;
  hit = ToHit(*found);
  return true;
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
  PhysicsSystem* system = QuerySystem(layerMask);
  return system && system->World().Raycast(origin, direction, maxDistance, layerMask, triggers).has_value();
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
  return Raycast(ray.Origin, ray.Direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
  return Raycast(ray.Origin, ray.Direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                            LayerMask layerMask, QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  PhysicsSystem* system = QuerySystem(layerMask);
  if (!system) return hits;
  // The world returns these sorted by distance, and the loop keeps that order.
  for (const RayHit& h : system->World().RaycastAll(origin, direction, maxDistance, layerMask, triggers))
    hits.push_back(ToHit(h));
  return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask layerMask,
                                            QueryTriggerInteraction triggers) {
  return RaycastAll(ray.Origin, ray.Direction, maxDistance, layerMask, triggers);
}

// The default mask takes in all layers, so this is a full sync; without an engine it does nothing.
void Physics::SyncTransforms() { QuerySystem(); }

}  // namespace engine
