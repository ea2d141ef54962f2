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
  for (Collider* c : colliders) {
    c->id = {};
    c->systemIndex = UINT32_MAX;
  }
  for (Collider* c : joining) c->joining = false;
}

void PhysicsSystem::Physics(engine::World&) {
  RebuildChangedShapes();
  SyncTransforms();
  world.UpdateTriggers();
  DispatchTriggerEvents();
}

void PhysicsSystem::Enlist(Collider& c) {
  if (c.InWorld() || c.joining) return;
  c.joining = true;
  joining.push_back(&c);
}

void PhysicsSystem::Add(Collider& c) {
  GameObject& object = *c.gameObject();
  const Transform& t = object.transform();
  const Collider::ShapeFields shape = c.Shape();
  ColliderDesc desc;
  desc.Shape = shape.kind;
  desc.Center = shape.center;
  desc.IsTrigger = shape.isTrigger;
  desc.HalfExtents = shape.size * 0.5f;
  desc.Radius = shape.radius;
  desc.Height = shape.height;
  desc.Layer = object.Layer();
  desc.Pose = PoseOf(t);
  desc.User = &c;
  if (shape.kind == ColliderShape::TriangleMesh) {
    // The renderer's built-in shapes are built once; the world copies the triangles it is given.
    const MeshData* mesh = MeshBuilder::BuiltIn(shape.mesh);
    if (!mesh) {
      ReportLine() << "physics: " << c.TypeName() << " on '" << ObjectPath(object) << "': field 'mesh': "
                   << (shape.mesh.empty() ? "empty, and the object has no MeshRenderer"
                                          : "\"" + shape.mesh + "\" is not a built-in mesh");
      return;
    }
    desc.Vertices = mesh->Positions;
    desc.Indices = mesh->Indices;
  }
  const ColliderId id = world.AddCollider(desc);
  if (!world.IsValid(id)) {
    ReportLine() << "physics: the " << c.TypeName() << " on '" << ObjectPath(object) << "' stays out of the world";
    return;
  }
  c.id = id;
  c.joinedOnce = true;
  c.applied = shape;
  c.syncedTransform = &t;
  c.syncedStamp = Transform::ChangeCount();
  c.syncedMatrix = t.LocalToWorldMatrix();
  c.syncedLayer = desc.Layer;
  c.systemIndex = static_cast<std::uint32_t>(colliders.size());
  colliders.push_back(&c);
  colliderLayers.push_back(desc.Layer);
  ++membership;
}

void PhysicsSystem::Remove(Collider& c, bool dispatch) {
  if (c.joining) {
    c.joining = false;
    std::erase(joining, &c);
  }
  if (!c.InWorld()) return;
  world.RemoveCollider(c.id);
  c.id = {};
  Collider* last = colliders.back();
  colliders[c.systemIndex] = last;
  colliderLayers[c.systemIndex] = colliderLayers.back();
  last->systemIndex = c.systemIndex;
  colliders.pop_back();
  colliderLayers.pop_back();
  c.systemIndex = UINT32_MAX;
  ++membership;
  if (dispatch) DispatchTriggerEvents();
}

void PhysicsSystem::Forget(Collider& c) {
  Remove(c, false);
  world.TakeTriggerEvents(pending);
  pending.erase(std::remove_if(pending.begin() + static_cast<std::ptrdiff_t>(pendingHead), pending.end(),
                               [&c](const TriggerEvent& e) { return e.TriggerUser == &c || e.OtherUser == &c; }),
                pending.end());
}

void PhysicsSystem::RebuildChangedShapes() {
  std::vector<Ref<Collider>> changed;
  for (Collider* c : colliders)
    if (c->Shape() != c->applied) changed.emplace_back(c);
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
  while (!joining.empty()) {
    joiningBatch.swap(joining);
    for (Collider* c : joiningBatch) {
      c->joining = false;
      Add(*c);
    }
    joiningBatch.clear();
  }
  // Layers first: they say which colliders a partial sync covers.
  const std::uint64_t layerChanges = GameObject::LayerChangeCount();
  if (layerChanges != syncedLayerChanges) {
    syncedLayerChanges = layerChanges;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
      Collider* c = colliders[i];
      const int layer = c->gameObject()->Layer();
      if (layer != c->syncedLayer) {
        c->syncedLayer = layer;
        colliderLayers[i] = layer;
        world.SetLayer(c->id, layer);
        ++membership;
      }
    }
  }
  const std::uint64_t transformChanges = Transform::ChangeCount();
  if (transformChanges == syncedTransformChanges) return;
  const auto sync = [&](Collider* c) {
    const Transform& t = *c->syncedTransform;
    if (t.ChangeStamp() <= c->syncedStamp) return;
    c->syncedStamp = transformChanges;
    const glm::mat4& m = t.LocalToWorldMatrix();
    if (m != c->syncedMatrix) {
      c->syncedMatrix = m;
      world.SetPose(c->id, PoseOf(t));
    }
  };
  if (layers == ALL_LAYERS) {
    syncedTransformChanges = transformChanges;
    for (Collider* c : colliders) sync(c);
    return;
  }
  if (layers != partialLayers || membership != partialMembership) {
    partialLayers = layers;
    partialMembership = membership;
    partialIndices.clear();
    for (std::size_t i = 0; i < colliders.size(); ++i)
      if ((layers & LayerBit(colliderLayers[i])) != 0) partialIndices.push_back(static_cast<std::uint32_t>(i));
  }
  for (std::uint32_t i : partialIndices) sync(colliders[i]);
}

void PhysicsSystem::DispatchTriggerEvents() {
  // Kept between steps; room for a battle's worth of enters and leaves from the first one on.
  if (pending.capacity() < PENDING_ROOM) pending.reserve(PENDING_ROOM);
  world.TakeTriggerEvents(pending);
  if (dispatching) return;  // the dispatch under way delivers them
  dispatching = true;
  while (pendingHead < pending.size()) {
    const TriggerEvent e = pending[pendingHead++];
    Deliver(e);
    world.TakeTriggerEvents(pending);
  }
  pending.clear();
  pendingHead = 0;
  dispatching = false;
}

void PhysicsSystem::Deliver(const TriggerEvent& e) {
  auto* trigger = static_cast<Collider*>(e.TriggerUser);
  auto* other = static_cast<Collider*>(e.OtherUser);
  if (!trigger || !other) return;
  // Two triggers that touch come as two pairs, one led by each; the one led by the lower id
  // speaks for both, so each side hears of the other once.
  if (other->applied.isTrigger && e.Other < e.Trigger) return;
  const Ref<Collider> triggerRef(trigger), otherRef(other);
  Notify(trigger->gameObject(), otherRef, e.Type);
  if (triggerRef && otherRef) Notify(otherRef->gameObject(), triggerRef, e.Type);
}

void PhysicsSystem::Notify(GameObject* object, const Ref<Collider>& other, TriggerEventType type) {
  if (!object || object->IsDestroyPending() || !object->activeInHierarchy()) return;
  // Handlers may add components to the object: call the behaviours it has now, each while it lives.
  // Dispatch is never re-entered (see DispatchTriggerEvents), so one list serves every call.
  listeners.clear();
  for (const auto& component : object->Components())
    if (auto* b = component->AsBehaviour(); b && b->enabled()) listeners.emplace_back(b);
  for (const Ref<Behaviour>& listener : listeners) {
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
    if (!reportedNoLayers) {
      ReportLine() << "physics: " << e.what();
      ReportLine() << "physics: no layer table; every layer name is unknown";
      reportedNoLayers = true;
    }
    return noLayers;
  }
}

}  // namespace engine
