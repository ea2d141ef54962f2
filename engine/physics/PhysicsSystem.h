#pragma once
// The physics step of the frame, over the one physics world of an engine.
//
// Colliders (Collider.h) join the world while they are enabled and active and leave it when they
// stop. In the physics step (after Start, before Update) the system copies every collider's world
// pose from its Transform, follows layer changes, finds what touches each trigger and dispatches
// the enters and leaves. Ray casts (Physics.h) bring poses and layers up to date first, so they
// see colliders moved earlier in the same frame.
//
// Dispatch. For a trigger T and a collider C that start or stop touching, every active and enabled
// behaviour of T's object gets OnTriggerEnter(C) / OnTriggerExit(C), then every one of C's object
// gets the same call with T: once each per pair, and two triggers that touch are one pair. An
// object that is inactive or marked for destruction hears nothing; the other side still does.
// A collider that leaves the world (disabled, deactivated, destroyed, unloaded) has its exits
// dispatched at that moment, while its object is still alive, or, when it leaves from inside a
// trigger handler, by the dispatch under way, after the events queued before them. Handlers may
// destroy objects, activate or deactivate them and enable or disable colliders.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/LayerTable.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Behaviour;
class Collider;
class GameObject;

class PhysicsSystem : public EngineSystem {
 public:
  PhysicsSystem() = default;
  ~PhysicsSystem() override;

  void Physics(engine::World&) override;

  PhysicsWorld& World() { return Simulation; }
  // Number of colliders in the world.
  std::size_t ColliderCount() const { return Colliders.size(); }

  // Lets enabled colliders join, and gives the world the pose and layer of every collider whose
  // transform or layer changed since the last call; nearly free when nothing changed anywhere.
  // With a mask, only colliders of those layers get their poses (a ray sees no others), and the
  // rest wait for the next full sync.
  void SyncTransforms(LayerMask layers = ALL_LAYERS);
  // Dispatches every queued trigger event (see the top of this file).
  void DispatchTriggerEvents();

  // This engine's layer table: the asset database's, read from assets/layers.json on first use. A
  // missing or malformed file is reported on stderr once and leaves every name unknown (it is read
  // again at each ask, so a file put right is seen).
  const LayerTable& Layers();

 private:
  friend class Collider;
  // The collider joins at the next sync.
  void Enlist(Collider& collider);
  void Add(Collider& collider);
  // Takes the collider out of the world (or out of the queue to join) and, with `dispatch`,
  // dispatches its exits.
  void Remove(Collider& collider, bool dispatch);
  // The collider is being freed: out of the world, and every event naming it dropped.
  void Forget(Collider& collider);
  // Rebuilds the colliders whose shape fields changed since they joined.
  void RebuildChangedShapes();
  void Deliver(const TriggerEvent& event);
  void Notify(GameObject* object, const Ref<Collider>& other, TriggerEventType type);

  PhysicsWorld Simulation;
  std::vector<Collider*> Colliders;  // in the world; each knows its index
  std::vector<int> ColliderLayers;   // the synced layer of each of them, side by side
  std::vector<Collider*> Joining;    // enabled since the last sync
  // Taken from the world; those from pendingHead on are not yet delivered. Cleared, keeping its
  // room, when a dispatch has delivered them all.
  std::vector<TriggerEvent> Pending;
  std::size_t PendingHead = 0;
  // Working lists kept between frames: the colliders joining in one sync, the listeners of one call.
  std::vector<Collider*> JoiningBatch;
  std::vector<Ref<Behaviour>> Listeners;
  bool Dispatching = false;
  std::uint64_t SyncedTransformChanges = UINT64_MAX;
  std::uint64_t SyncedLayerChanges = UINT64_MAX;
  // A partial sync's colliders (indices into `colliders`), for the layers it last covered: a ray
  // over a layer of few colliders walks those alone. Rebuilt when a collider joins, leaves or
  // changes layer (`membership` counts those).
  std::vector<std::uint32_t> PartialIndices;
  LayerMask PartialLayers = 0;
  std::uint64_t PartialMembership = UINT64_MAX;
  std::uint64_t Membership = 0;
  LayerTable NoLayers;  // stands in for a refused layer file
  bool ReportedNoLayers = false;
};

}  // namespace engine
