#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/base/Report.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/geometry/MeshBuilder.h"
#include "engine/physics/Collider.h"

// Why it is built this way:
// - Every collider's user pointer is its component, and no queued event may outlive the components
//   it names. A collider that leaves the world dispatches its exits before it returns; a collider
//   freed while events naming it still wait (a scene unloaded from inside a trigger handler, or an
//   object freed outside the engine's lifecycle) drops them. Delivery still holds Refs, because a
//   handler may free either side.
// - Dispatch is not re-entrant: events caused by a handler (a collider disabled, an object
//   deactivated) join the end of the queue and are delivered by the dispatch under way, so every
//   object hears the events of a pair in the order they happened (never an exit before its enter).
// - Syncing is skipped as a whole when no transform and no layer changed anywhere since the last
//   sync (two global counters), and a collider whose transform's change stamp is not newer than
//   its last read is passed over with one comparison, so the 60 rays of a battle frame stay cheap
//   even when units move between them.

namespace engine {
namespace {

// Trigger events one dispatch holds without growing its list.
constexpr std::size_t PENDING_ROOM = 64;

ColliderPose PoseOf(const Transform& t) { return ColliderPose(t.Position(), t.Rotation(), t.LossyScale()); }

}  // namespace

PhysicsSystem::~PhysicsSystem() {
  for (Collider* c : Colliders) {
    c->Id = {};
    c->SystemIndex = UINT32_MAX;
  }
  for (Collider* c : Joining) c->Joining = false;
}

void PhysicsSystem::Physics(engine::World&) {
  RebuildChangedShapes();
  SyncTransforms();
  Simulation.UpdateTriggers();
  DispatchTriggerEvents();
}

void PhysicsSystem::Enlist(Collider& c) {
  if (c.InWorld() || c.Joining) return;
  c.Joining = true;
  Joining.push_back(&c);
}

void PhysicsSystem::Add(Collider& c) {
  GameObject& object = *c.gameObject();
  const Transform& t = object.transform();
  const Collider::ShapeFields shape = c.Shape();
  ColliderDesc desc;
  desc.Shape = shape.Kind;
  desc.Center = shape.Center;
  desc.IsTrigger = shape.IsTrigger;
  desc.HalfExtents = shape.Size * 0.5f;
  desc.Radius = shape.Radius;
  desc.Height = shape.Height;
  desc.Layer = object.Layer();
  desc.Pose = PoseOf(t);
  desc.User = &c;
  if (shape.Kind == ColliderShape::TriangleMesh) {
    // The renderer's built-in shapes are built once; the world copies the triangles it is given.
    const MeshData* mesh = MeshBuilder::BuiltIn(shape.Mesh);
    if (!mesh) {
      ReportLine() << "physics: " << c.TypeName() << " on '" << ObjectPath(object) << "': field 'mesh': "
                   << (shape.Mesh.empty() ? "empty, and the object has no MeshRenderer"
                                          : "\"" + shape.Mesh + "\" is not a built-in mesh");
      return;
    }
    desc.Vertices = mesh->Positions;
    desc.Indices = mesh->Indices;
  }
  const ColliderId id = Simulation.AddCollider(desc);
  if (!Simulation.IsValid(id)) {
    ReportLine() << "physics: the " << c.TypeName() << " on '" << ObjectPath(object) << "' stays out of the world";
    return;
  }
  c.Id = id;
  c.JoinedOnce = true;
  c.Applied = shape;
  c.SyncedTransform = &t;
  c.SyncedStamp = Transform::ChangeCount();
  c.SyncedMatrix = t.LocalToWorldMatrix();
  c.SyncedLayer = desc.Layer;
  c.SystemIndex = static_cast<std::uint32_t>(Colliders.size());
  Colliders.push_back(&c);
  ColliderLayers.push_back(desc.Layer);
  ++Membership;
}

void PhysicsSystem::Remove(Collider& c, bool dispatch) {
  if (c.Joining) {
    c.Joining = false;
    std::erase(Joining, &c);
  }
  if (!c.InWorld()) return;
  Simulation.RemoveCollider(c.Id);
  c.Id = {};
  Collider* last = Colliders.back();
  Colliders[c.SystemIndex] = last;
  ColliderLayers[c.SystemIndex] = ColliderLayers.back();
  last->SystemIndex = c.SystemIndex;
  Colliders.pop_back();
  ColliderLayers.pop_back();
  c.SystemIndex = UINT32_MAX;
  ++Membership;
  if (dispatch) DispatchTriggerEvents();
}

void PhysicsSystem::Forget(Collider& c) {
  Remove(c, false);
  Simulation.TakeTriggerEvents(Pending);
  Pending.erase(std::remove_if(Pending.begin() + static_cast<std::ptrdiff_t>(PendingHead), Pending.end(),
                               [&c](const TriggerEvent& e) { return e.TriggerUser == &c || e.OtherUser == &c; }),
                Pending.end());
}

void PhysicsSystem::RebuildChangedShapes() {
  std::vector<Ref<Collider>> changed;
  for (Collider* c : Colliders)
    if (!c->HasShape(c->Applied)) changed.emplace_back(c);
  // Leaving dispatches handlers, which may disable or destroy any of these.
  for (const Ref<Collider>& ref : changed) {
    Collider* c = ref.Get();
    if (!c || !c->InWorld()) continue;
    Remove(*c, true);
    if (c->IsActiveAndEnabled() && !c->gameObject()->IsDestroyPending()) Add(*c);
  }
}

void PhysicsSystem::SyncTransforms(LayerMask layers) {
  // Joining takes the pose as it is now, so it is not counted as a change.
  while (!Joining.empty()) {
    JoiningBatch.swap(Joining);
    for (Collider* c : JoiningBatch) {
      c->Joining = false;
      Add(*c);
    }
    JoiningBatch.clear();
  }
  // Layers first: they say which colliders a partial sync covers.
  const std::uint64_t layerChanges = GameObject::LayerChangeCount();
  if (layerChanges != SyncedLayerChanges) {
    SyncedLayerChanges = layerChanges;
    for (std::size_t i = 0; i < Colliders.size(); ++i) {
      Collider* c = Colliders[i];
      const int layer = c->gameObject()->Layer();
      if (layer != c->SyncedLayer) {
        c->SyncedLayer = layer;
        ColliderLayers[i] = layer;
        Simulation.SetLayer(c->Id, layer);
        ++Membership;
      }
    }
  }
  const std::uint64_t transformChanges = Transform::ChangeCount();
  if (transformChanges == SyncedTransformChanges) return;
  const auto sync = [&](Collider* c) {
    const Transform& t = *c->SyncedTransform;
    if (t.ChangeStamp() <= c->SyncedStamp) return;
    c->SyncedStamp = transformChanges;
    const glm::mat4& m = t.LocalToWorldMatrix();
    if (m != c->SyncedMatrix) {
      c->SyncedMatrix = m;
      Simulation.SetPose(c->Id, PoseOf(t));
    }
  };
  // Most colliders have not moved, so the walk is little more than two scattered reads each (the
  // collider, its transform): their lines are asked for a few colliders ahead.
  const auto walk = [&](std::size_t count, const auto& colliderAt) {
    for (std::size_t i = 0; i < count; ++i) {
      if (i + 8 < count) __builtin_prefetch(colliderAt(i + 8));
      if (i + 4 < count) __builtin_prefetch(colliderAt(i + 4)->SyncedTransform);
      sync(colliderAt(i));
    }
  };
  if (layers == ALL_LAYERS) {
    SyncedTransformChanges = transformChanges;
    walk(Colliders.size(), [&](std::size_t i) { return Colliders[i]; });
    return;
  }
  if (layers != PartialLayers || Membership != PartialMembership) {
    PartialLayers = layers;
    PartialMembership = Membership;
    PartialIndices.clear();
    for (std::size_t i = 0; i < Colliders.size(); ++i)
      if ((layers & LayerBit(ColliderLayers[i])) != 0) PartialIndices.push_back(static_cast<std::uint32_t>(i));
  }
  walk(PartialIndices.size(), [&](std::size_t i) { return Colliders[PartialIndices[i]]; });
}

void PhysicsSystem::DispatchTriggerEvents() {
  // Kept between steps; room for a battle's worth of enters and leaves from the first one on.
  if (Pending.capacity() < PENDING_ROOM) Pending.reserve(PENDING_ROOM);
  Simulation.TakeTriggerEvents(Pending);
  if (Dispatching) return;  // the dispatch under way delivers them
  Dispatching = true;
  while (PendingHead < Pending.size()) {
    const TriggerEvent e = Pending[PendingHead++];
    Deliver(e);
    Simulation.TakeTriggerEvents(Pending);
  }
  Pending.clear();
  PendingHead = 0;
  Dispatching = false;
}

void PhysicsSystem::Deliver(const TriggerEvent& e) {
  auto* trigger = static_cast<Collider*>(e.TriggerUser);
  auto* other = static_cast<Collider*>(e.OtherUser);
  if (!trigger || !other) return;
  // Two triggers that touch come as two pairs, one led by each; the one led by the lower id
  // speaks for both, so each side hears of the other once.
  if (other->Applied.IsTrigger && e.Other < e.Trigger) return;
  const Ref<Collider> triggerRef(trigger), otherRef(other);
  Notify(trigger->gameObject(), otherRef, e.Type);
  if (triggerRef && otherRef) Notify(otherRef->gameObject(), triggerRef, e.Type);
}

void PhysicsSystem::Notify(GameObject* object, const Ref<Collider>& other, TriggerEventType type) {
  if (!object || object->IsDestroyPending() || !object->activeInHierarchy()) return;
  // Handlers may add components to the object: call the behaviours it has now, each while it lives.
  // Dispatch is never re-entered (see DispatchTriggerEvents), so one list serves every call.
  Listeners.clear();
  for (const auto& component : object->Components())
    if (auto* b = component->AsBehaviour(); b && b->enabled()) Listeners.emplace_back(b);
  for (const Ref<Behaviour>& listener : Listeners) {
    Behaviour* b = listener.Get();
    Collider* c = other.Get();
    if (!c) return;
    if (!b || !b->IsActiveAndEnabled() || b->gameObject()->IsDestroyPending()) continue;
    if (type == TriggerEventType::Enter)
      b->OnTriggerEnter(*c);
    else
      b->OnTriggerExit(*c);
  }
}

const LayerTable& PhysicsSystem::Layers() {
  try {
    return World::Current().Service<AssetDatabase>().Layers();
  } catch (const ContentError& e) {
    if (!ReportedNoLayers) {
      ReportLine() << "physics: " << e.what();
      ReportLine() << "physics: no layer table; every layer name is unknown";
      ReportedNoLayers = true;
    }
    return NoLayers;
  }
}

}  // namespace engine
