#pragma once
// Collision queries for the game: colliders with layers, ray casts with layer masks, and trigger
// volumes that report what enters and leaves them. Collision only: nothing here moves by itself.
// The caller owns every pose and sets it (typically each frame, from the transforms); the world
// brings its bounding volumes up to date lazily, before the next query.
//
// Frame contract: set poses, call UpdateTriggers(), then dispatch TakeTriggerEvents().
// Main thread only; nothing is shared between worlds.
#include <cmath>
#include <cstddef>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/physics/ColliderDesc.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RayHit.h"
#include "engine/physics/TriggerEvent.h"

namespace engine {

class PhysicsWorld {
 public:
  // Positions, sizes and ray origins beyond this many world units are refused: single-precision
  // collision has no accuracy left out there, and a sum of two of them could overflow.
  static constexpr float MaxCoordinate = 1.0e6f;
  // Scale components whose magnitude is outside [MIN_SCALE, 1 / MIN_SCALE] are refused.
  static constexpr float MinScale = 1.0e-4f;

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // A new collider, or the default id when the desc is refused (reported on stderr: field, reason).
  // An enabled trigger sees what already touches it at the next UpdateTriggers().
  ColliderId AddCollider(const ColliderDesc& desc);

  // Removes the collider; false for a stale or default id. Queues at once, in TriggerEvents(), an
  // Exit for every trigger it was inside and, when it is a trigger, an Exit for every collider
  // inside it: they are there when this call returns, so the caller can dispatch them while the
  // objects behind the user pointers are still alive.
  bool RemoveCollider(ColliderId id);

  // Whether the id names a live collider of this world.
  bool IsValid(ColliderId id) const;
  std::size_t ColliderCount() const;

  // Moves the collider. Refused (false, the collider stays where it was) for a stale id or a pose
  // with a non-finite or out-of-range component, a zero rotation or a scale outside the limits;
  // the first refused pose of each collider is reported on stderr.
  bool SetPose(ColliderId id, const ColliderPose& pose);
  // Disabling takes the collider out of every query and queues its Exits at once, as RemoveCollider
  // does; enabling brings it back, and the next UpdateTriggers() reports its Enters again.
  bool SetEnabled(ColliderId id, bool enabled);
  // Refused for a stale id or a layer outside 0..31. Triggers report every layer, so no event comes
  // of it; rays see the new layer at once.
  bool SetLayer(ColliderId id, int layer);

  // What the world holds for a live collider; none for a stale id.
  std::optional<ColliderPose> Pose(ColliderId id) const;
  std::optional<int> Layer(ColliderId id) const;
  std::optional<bool> IsEnabled(ColliderId id) const;

  // The closest collider along the ray, or none. `direction` need not be unit length.
  // `maxDistance` is in world units; infinity means unlimited. A collider is seen when it is
  // enabled, its layer is in `layerMask`, and it is not a trigger unless `triggers` is Collide. A ray
  // that starts inside a box, sphere or capsule does not see that collider. Refused, with no hit
  // and nothing asked of the collision library, when origin or direction is not finite, the
  // direction is zero, or maxDistance is NaN or negative.
  std::optional<RayHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = INFINITY,
                                LayerMask layerMask = ALL_LAYERS,
                                TriggerInteraction triggers = TriggerInteraction::Ignore) const;
  // Every collider along the ray, closest first, each once (a mesh crossed twice gives its first
  // point). Same filtering and refusals as Raycast; empty when nothing is hit.
  std::vector<RayHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance = INFINITY,
                                 LayerMask layerMask = ALL_LAYERS,
                                 TriggerInteraction triggers = TriggerInteraction::Ignore) const;

  // Finds, for every enabled trigger, the enabled colliders touching it now (any layer, triggers
  // included; touching means a contact distance of zero or less) and queues an Exit for each that
  // left and an Enter for each that arrived since the previous call. Exact for the poses as they
  // are: a collider that crosses a trigger entirely between two calls is not seen. Events of one
  // call come trigger by trigger in id order, and per trigger Exits before Enters, each in id order.
  void UpdateTriggers();
  // The events queued since they were last cleared or taken, oldest first. While the world lives,
  // every Enter of a pair is followed by exactly one Exit of it before the pair can enter again.
  // The span is valid until the next call that changes the world, so handlers that may add, remove
  // or disable colliders are dispatched from TakeTriggerEvents() instead.
  std::span<const TriggerEvent> TriggerEvents() const;
  void ClearTriggerEvents();
  // Moves the queue out and leaves it empty: the caller walks its own copy while handlers change the
  // world, and the events those changes queue wait for the next take.
  std::vector<TriggerEvent> TakeTriggerEvents();
  // The same, appended to `into`: both lists keep their room, so a frame's take allocates nothing.
  void TakeTriggerEvents(std::vector<TriggerEvent>& into);

 private:
  struct Impl;
  std::unique_ptr<Impl> Pimpl;
};

}  // namespace engine
