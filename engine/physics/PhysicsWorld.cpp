#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <climits>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <sstream>
#include <string>

#include "engine/base/Report.h"
#include "engine/core/SlotMap.h"
#include "engine/physics/ShapeOverlap.h"
#include "engine/physics/internal/BlockPool.h"

// Why it is built this way:
// - A btCollisionWorld without dynamics: every collider is a static collision object whose
//   transform we write. Disabled colliders leave the broadphase altogether, so no query has to
//   filter them and triggers cannot see them.
// - The broadphase keeps no pair cache (btNullPairCache, collisions deferred): nothing here reads
//   overlapping pairs, and a cache fed by moving objects would only grow.
// - The layer is the broadphase filter group (one bit) and every object accepts every query
//   group, so a query's mask alone decides; triggers are marked "no contact response" and a ray
//   callback drops them unless asked.
// - Trigger contents come from an overlap test of our own (ShapeOverlap.h) on the candidates the
//   broadphase finds around each trigger, each UpdateTriggers(). Bullet's contact test would also
//   work out how deep overlapping shapes go (GJK, then EPA), which a trigger never reads and which
//   cost most of a battle frame. Shapes are read back from Bullet's own (the box margin that rounds
//   its edges, the capsule's half height), so both agree on what touches: a contact distance of
//   zero or less. Contents are kept sorted per trigger so a step is a merge of two sorted lists, in
//   buffers the world keeps, so a step allocates nothing once they have grown.
// - The centre offset and the scale are folded into the object's transform and the shape's size
//   rather than a compound shape: one shape per collider keeps queries on Bullet's direct paths.
//   A primitive is rebuilt when its scale changes; a mesh only rescales its wrapper.
// - Ray hits on capsules come from an exact test of our own, run where Bullet asks whether to test
//   an object (Bullet's GJK cast stops millimetres short of a capsule and tilts its normal); mesh
//   normals are recomputed from the placed triangle, which stays right under non-uniform scale.
// - Bullet's memory comes from a pool of our own (BlockPool.h), set up as the program starts: a
//   collider that joins the world takes the collision object, shape, proxy and tree nodes a collider
//   that left gave back, so units coming and going in battle do not touch the heap.

namespace engine {
namespace {

// Bullet's default margin for boxes; smaller boxes get a margin that their size can hold.
constexpr float BOX_MARGIN = 0.04f;
// Rays asked to be unlimited stop this far past the farthest corner of everything in the world.
constexpr float UNLIMITED_RAY_SLACK = 1.0f;
// A ray whose layers hold at most this many colliders tests them one by one.
constexpr std::size_t DIRECT_RAY_LIMIT = 8;
// Candidates around one trigger that the scratch lists hold from the start.
constexpr std::size_t CANDIDATE_ROOM = 256;
// The colliders a trigger's list has room for once something has come into it (half a kilobyte):
// a zone that a battle's front line crosses holds a few dozen.
constexpr std::size_t TRIGGER_ROOM = 64;
// The most lists of removed triggers kept for new ones.
constexpr std::size_t SPARE_TRIGGER_LISTS = 256;

// Before main, so that no block of Bullet's is ever allocated by its own allocator.
[[maybe_unused]] const bool bulletMemoryPooled = (PoolBulletMemory(), true);

btVector3 ToBt(glm::vec3 v) { return btVector3(v.x, v.y, v.z); }
glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
btQuaternion ToBt(glm::quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }

bool IsFinite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool InRange(glm::vec3 v) {
  return IsFinite(v) && std::abs(v.x) <= PhysicsWorld::MAX_COORDINATE &&
         std::abs(v.y) <= PhysicsWorld::MAX_COORDINATE && std::abs(v.z) <= PhysicsWorld::MAX_COORDINATE;
}
bool IsSize(float s) { return std::isfinite(s) && s > 0.0f && s <= PhysicsWorld::MAX_COORDINATE; }

std::string Describe(glm::vec3 v) {
  std::ostringstream text;
  text << '(' << v.x << ", " << v.y << ", " << v.z << ')';
  return text.str();
}

// Why a pose cannot be used, or empty when it can.
std::string PoseProblem(const ColliderPose& pose, std::string& field) {
  if (!InRange(pose.Position)) {
    field = "Pose.Position";
    return "must be finite and within " + std::to_string(PhysicsWorld::MAX_COORDINATE) + ", is " +
           Describe(pose.Position);
  }
  const glm::vec4 q(pose.Rotation.x, pose.Rotation.y, pose.Rotation.z, pose.Rotation.w);
  if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w) ||
      glm::dot(q, q) < 1.0e-12f) {
    field = "Pose.Rotation";
    return "must be a finite, non-zero quaternion";
  }
  for (int axis = 0; axis < 3; ++axis) {
    const float s = std::abs(pose.Scale[axis]);
    if (!std::isfinite(s) || s < PhysicsWorld::MIN_SCALE || s > 1.0f / PhysicsWorld::MIN_SCALE) {
      field = "Pose.Scale";
      return "components must be finite with magnitude in [" + std::to_string(PhysicsWorld::MIN_SCALE) + ", " +
             std::to_string(1.0f / PhysicsWorld::MIN_SCALE) + "], is " + Describe(pose.Scale);
    }
  }
  return {};
}

// The scale the shape itself takes, after the shape's own rules (see ColliderPose).
glm::vec3 ShapeScale(ColliderShape shape, glm::vec3 scale) {
  const glm::vec3 a = glm::abs(scale);
  switch (shape) {
    case ColliderShape::Box:
      return a;
    case ColliderShape::Sphere: {
      const float s = std::max({a.x, a.y, a.z});
      return glm::vec3(s);
    }
    case ColliderShape::Capsule: {
      const float r = std::max(a.x, a.z);
      return glm::vec3(r, a.y, r);
    }
    case ColliderShape::TriangleMesh:
      return scale;
  }
  return a;
}

// A mesh's own copy of its geometry, which Bullet reads through pointers.
struct MeshData {
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
  std::unique_ptr<btBvhTriangleMeshShape> bvh;
};

// A hit as the ray callback records it, before it is turned into a RayHit.
struct RawRayHit {
  const btCollisionObject* object = nullptr;
  float fraction = 1.0f;
  glm::vec3 normalWorld{0.0f};
  int triangle = -1;
};

}  // namespace

struct PhysicsWorld::Impl {
  struct Slot {
    ColliderShape shape = ColliderShape::Box;
    glm::vec3 halfExtents{0.5f};
    float radius = 0.5f;
    float height = 2.0f;
    glm::vec3 center{0.0f};
    int layer = 0;
    bool isTrigger = false;
    bool enabled = true;
    void* user = nullptr;
    ColliderPose pose;
    glm::vec3 appliedShapeScale{1.0f};
    std::unique_ptr<MeshData> mesh;
    std::unique_ptr<btCollisionShape> collisionShape;
    std::unique_ptr<btCollisionObject> object;
    bool aabbDirty = false;
    bool poseRefusalReported = false;
    // Triggers: the colliders touching it at the last UpdateTriggers(), sorted.
    std::vector<ColliderId> inside;
    // Triggers: for each mesh it touched, the triangle it touched last. A trigger resting on the
    // ground touches the same triangle frame after frame, so that one is tried first.
    std::vector<std::pair<ColliderId, int>> triangleHints;
  };

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btNullPairCache pairCache;
  btDbvtBroadphase broadphase{&pairCache};
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};

  SlotMap<Slot> slots;
  std::vector<std::uint32_t> triggerSlots;  // live triggers, sorted
  std::vector<std::uint32_t> dirtySlots;    // may repeat or name dead slots; AabbDirty decides
  std::vector<TriggerEvent> events;
  // UpdateTriggers' scratch: the candidates around one trigger, and those touching it.
  std::vector<std::uint32_t> candidates;
  // The colliders in the world on each layer, by slot, so that a ray whose mask holds few of them
  // tests those alone instead of walking the broadphase among all the others (the units).
  std::array<std::vector<std::uint32_t>, LAYER_COUNT> inLayer;
  std::vector<std::uint32_t> rayCandidates;
  std::vector<ColliderId> touching;
  // The lists of removed triggers, emptied, with the room they had grown: a new unit's triggers take
  // them, so that what comes into them in the middle of a battle does not grow lists from nothing.
  std::vector<std::vector<ColliderId>> spareInside;
  std::vector<std::vector<std::pair<ColliderId, int>>> spareHints;
  std::size_t inWorldCount = 0;

  Impl() {
    broadphase.m_deferedcollide = true;
    candidates.reserve(CANDIDATE_ROOM);
    touching.reserve(CANDIDATE_ROOM);
    spareInside.reserve(SPARE_TRIGGER_LISTS);
    spareHints.reserve(SPARE_TRIGGER_LISTS);
  }

  ~Impl() {
    for (std::uint32_t index = 0; index < slots.SlotCount(); ++index) {
      if (slots.IsLive(index) && slots[index].enabled) world.removeCollisionObject(slots[index].object.get());
    }
  }

  Slot* Find(ColliderId id) { return slots.Find(id.Index, id.Generation); }

  ColliderId IdOf(std::uint32_t index) const { return ColliderId{index, slots.GenerationAt(index)}; }

  // Fills a slot from a sound description and puts its collider in the world when enabled.
  ColliderId Add(const ColliderDesc& desc, std::unique_ptr<MeshData> mesh) {
    const std::uint32_t index = slots.Insert();
    Slot& slot = slots[index];
    slot.shape = desc.Shape;
    slot.halfExtents = desc.HalfExtents;
    slot.radius = desc.Radius;
    slot.height = desc.Height;
    slot.center = desc.Center;
    slot.layer = desc.Layer;
    slot.isTrigger = desc.IsTrigger;
    slot.enabled = desc.Enabled;
    slot.user = desc.User;
    slot.pose = desc.Pose;
    slot.mesh = std::move(mesh);
    slot.appliedShapeScale = ShapeScale(desc.Shape, desc.Pose.Scale);
    slot.collisionShape = MakeShape(slot, slot.appliedShapeScale);
    slot.object = std::make_unique<btCollisionObject>();
    slot.object->setCollisionShape(slot.collisionShape.get());
    slot.object->setWorldTransform(TransformOf(slot));
    slot.object->setUserIndex(static_cast<int>(index));
    if (slot.isTrigger) {
      slot.object->setCollisionFlags(slot.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      triggerSlots.insert(std::lower_bound(triggerSlots.begin(), triggerSlots.end(), index), index);
      TakeSpare(spareInside, slot.inside);
      TakeSpare(spareHints, slot.triangleHints);
    }
    if (slot.enabled) AddToWorld(index);
    return IdOf(index);
  }

  // A shape sized for the given scale; meshes keep their BVH and only get a new scaled wrapper.
  std::unique_ptr<btCollisionShape> MakeShape(Slot& slot, glm::vec3 shapeScale) {
    switch (slot.shape) {
      case ColliderShape::Box: {
        const glm::vec3 half = slot.halfExtents * shapeScale;
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        box->setMargin(std::min(BOX_MARGIN, 0.25f * std::min({half.x, half.y, half.z})));
        return box;
      }
      case ColliderShape::Sphere:
        return std::make_unique<btSphereShape>(slot.radius * shapeScale.x);
      case ColliderShape::Capsule: {
        const float radius = slot.radius * shapeScale.x;
        const float cylinder = std::max(0.0f, slot.height * shapeScale.y - 2.0f * radius);
        return std::make_unique<btCapsuleShape>(radius, cylinder);
      }
      case ColliderShape::TriangleMesh:
        return std::make_unique<btScaledBvhTriangleMeshShape>(slot.mesh->bvh.get(), ToBt(shapeScale));
    }
    return nullptr;
  }

  template <class List>
  static void TakeSpare(std::vector<List>& spares, List& into) {
    if (spares.empty()) return;
    into = std::move(spares.back());
    spares.pop_back();
  }
  template <class List>
  static void KeepSpare(std::vector<List>& spares, List& list) {
    if (spares.size() == spares.capacity() || list.capacity() == 0) return;
    list.clear();
    spares.push_back(std::move(list));
  }

  btTransform TransformOf(const Slot& slot) const {
    const glm::quat rotation = glm::normalize(slot.pose.Rotation);
    const glm::vec3 origin = slot.pose.Position + rotation * (slot.pose.Scale * slot.center);
    return btTransform(ToBt(rotation), ToBt(origin));
  }

  void AddToWorld(std::uint32_t index) {
    Slot& slot = slots[index];
    world.addCollisionObject(slot.object.get(), static_cast<int>(LayerBit(slot.layer)), btBroadphaseProxy::AllFilter);
    slot.aabbDirty = false;
    ++inWorldCount;
    inLayer[static_cast<std::size_t>(slot.layer)].push_back(index);
  }

  void RemoveFromWorld(std::uint32_t index) {
    world.removeCollisionObject(slots[index].object.get());
    slots[index].aabbDirty = false;
    --inWorldCount;
    std::erase(inLayer[static_cast<std::size_t>(slots[index].layer)], index);
  }

  // The colliders in the world on the mask's layers, by slot, when there are at most DIRECT_RAY_LIMIT
  // of them; false (and `into` left unfilled) when there are more.
  bool FewInLayers(LayerMask mask, std::vector<std::uint32_t>& into) const {
    std::size_t count = 0;
    for (int layer = 0; layer < LAYER_COUNT; ++layer)
      if (mask & LayerBit(layer)) count += inLayer[static_cast<std::size_t>(layer)].size();
    if (count > DIRECT_RAY_LIMIT) return false;
    into.clear();
    for (int layer = 0; layer < LAYER_COUNT; ++layer)
      if (mask & LayerBit(layer))
        into.insert(into.end(), inLayer[static_cast<std::size_t>(layer)].begin(),
                    inLayer[static_cast<std::size_t>(layer)].end());
    std::sort(into.begin(), into.end());
    return true;
  }

  void SyncAabbs() {
    for (std::uint32_t index : dirtySlots) {
      Slot& slot = slots[index];
      if (!slot.aabbDirty) continue;
      slot.aabbDirty = false;
      world.updateSingleAabb(slot.object.get());
    }
    dirtySlots.clear();
  }

  // Queues the Exit of every pair the collider is part of and forgets those pairs.
  void QueueExits(std::uint32_t index) {
    const ColliderId id = IdOf(index);
    Slot& slot = slots[index];
    for (std::uint32_t triggerIndex : triggerSlots) {
      if (triggerIndex == index) continue;
      Slot& trigger = slots[triggerIndex];
      const auto it = std::lower_bound(trigger.inside.begin(), trigger.inside.end(), id);
      if (it == trigger.inside.end() || *it != id) continue;
      trigger.inside.erase(it);
      events.push_back({TriggerEventType::Exit, IdOf(triggerIndex), id, trigger.user, slot.user});
    }
    for (ColliderId other : slot.inside) {
      events.push_back({TriggerEventType::Exit, id, other, slot.user, slots[other.Index].user});
    }
    slot.inside.clear();
  }

  // The unit direction, or none when the vector is zero or not finite. Scaled by its largest
  // component first so that tiny and huge directions normalise without underflow or overflow.
  static std::optional<glm::vec3> UnitDirection(glm::vec3 direction) {
    if (!IsFinite(direction)) return std::nullopt;
    const float largest = std::max({std::abs(direction.x), std::abs(direction.y), std::abs(direction.z)});
    if (largest == 0.0f) return std::nullopt;
    return glm::normalize(direction / largest);
  }

  // The ray's length in world units, or none when the ray is refused or cannot meet anything.
  std::optional<float> RayLength(glm::vec3 origin, float maxDistance, LayerMask layerMask) {
    if (!InRange(origin) || std::isnan(maxDistance) || maxDistance <= 0.0f) return std::nullopt;
    if (layerMask == NO_LAYERS || inWorldCount == 0) return std::nullopt;
    SyncAabbs();
    btVector3 low, high;
    broadphase.getBroadphaseAabb(low, high);
    // The farthest corner of the box around everything bounds every hit an unlimited ray can make.
    const glm::vec3 lo = ToGlm(low) - origin;
    const glm::vec3 hi = ToGlm(high) - origin;
    const glm::vec3 far = glm::max(glm::abs(lo), glm::abs(hi));
    const float reach = glm::length(far) + UNLIMITED_RAY_SLACK;
    return std::min(maxDistance, reach);
  }

  // The hit's unit normal facing the ray. Mesh normals come from the triangle as placed in the world,
  // which stays right under non-uniform scale; other shapes take Bullet's normal.
  glm::vec3 HitNormal(std::uint32_t index, glm::vec3 bulletNormalWorld, int triangle, glm::vec3 direction) const {
    const Slot& slot = slots[index];
    glm::vec3 normal = bulletNormalWorld;
    if (slot.shape == ColliderShape::TriangleMesh && triangle >= 0 &&
        static_cast<std::size_t>(triangle) * 3 + 2 < slot.mesh->indices.size()) {
      const glm::quat rotation = glm::normalize(slot.pose.Rotation);
      const auto place = [&](int i) { return rotation * (slot.pose.Scale * (slot.center + slot.mesh->vertices[i])); };
      const int* corner = &slot.mesh->indices[static_cast<std::size_t>(triangle) * 3];
      const glm::vec3 a = place(corner[0]);
      normal = glm::cross(place(corner[1]) - a, place(corner[2]) - a);
    }
    const float length = glm::length(normal);
    if (!std::isfinite(length) || length == 0.0f) return -direction;
    normal /= length;
    return glm::dot(normal, direction) > 0.0f ? -normal : normal;
  }

  struct CapsuleHit {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
  };

  // The ray against a capsule, met exactly; none when it misses or starts inside.
  std::optional<CapsuleHit> CapsuleRay(const Slot& slot, glm::vec3 origin, glm::vec3 direction) const {
    const btTransform placed = TransformOf(slot);
    const glm::quat rotation = glm::normalize(slot.pose.Rotation);
    const glm::quat toLocal = glm::conjugate(rotation);
    const glm::vec3 o = toLocal * (origin - ToGlm(placed.getOrigin()));
    const glm::vec3 d = toLocal * direction;
    const float r = slot.radius * slot.appliedShapeScale.x;
    const float half = 0.5f * std::max(0.0f, slot.height * slot.appliedShapeScale.y - 2.0f * r);

    // The capsule is a cylinder's side between two spheres: the first of their entry points.
    float best = INFINITY;
    const float a = d.x * d.x + d.z * d.z;
    if (a > 1.0e-12f) {
      const float b = o.x * d.x + o.z * d.z;
      const float c = o.x * o.x + o.z * o.z - r * r;
      const float disc = b * b - a * c;
      if (disc >= 0.0f) {
        const float t = (-b - std::sqrt(disc)) / a;
        if (t >= 0.0f && std::abs(o.y + t * d.y) <= half) best = t;
      }
    }
    for (const float capY : {-half, half}) {
      const glm::vec3 oc = o - glm::vec3(0.0f, capY, 0.0f);
      const float b = glm::dot(d, oc);
      const float disc = b * b - (glm::dot(oc, oc) - r * r);
      if (disc < 0.0f) continue;
      const float t = -b - std::sqrt(disc);
      if (t >= 0.0f) best = std::min(best, t);
    }
    if (!std::isfinite(best)) return std::nullopt;
    const glm::vec3 p = o + best * d;
    const glm::vec3 out = p - glm::vec3(0.0f, std::clamp(p.y, -half, half), 0.0f);
    const float length = glm::length(out);
    if (length == 0.0f) return std::nullopt;
    return CapsuleHit{best, rotation * (out / length)};
  }

  RayHit MakeHit(const RawRayHit& raw, glm::vec3 origin, glm::vec3 direction, float length) const {
    const auto index = static_cast<std::uint32_t>(raw.object->getUserIndex());
    const Slot& slot = slots[index];
    RayHit hit;
    hit.Distance = raw.fraction * length;
    hit.Normal = HitNormal(index, raw.normalWorld, raw.triangle, direction);
    hit.Point = origin + direction * hit.Distance;
    hit.Collider = IdOf(index);
    hit.Layer = slot.layer;
    hit.User = slot.user;
    return hit;
  }

  // The callback of both ray queries: the closest hit, or every hit. Layers and triggers are
  // filtered before Bullet looks at an object. Capsules are met here too, exactly: Bullet's GJK
  // cast stops a few millimetres short of them and tilts the normal, and costs more.
  struct RayCollector : btCollisionWorld::RayResultCallback {
    const Impl& owner;
    glm::vec3 origin;
    glm::vec3 direction;
    float length;
    TriggerInteraction triggers;
    bool all;
    // Bullet declares needsCollision const; the capsule hits it finds are recorded all the same.
    mutable std::vector<RawRayHit> hits;  // All: every hit
    mutable RawRayHit best;               // otherwise: the closest, when HasBest
    mutable bool hasBest = false;
    mutable float closest = 1.0f;

    RayCollector(const Impl& world, glm::vec3 origin, glm::vec3 direction, float length, LayerMask mask,
                 TriggerInteraction triggers, bool all)
        : owner(world), origin(origin), direction(direction), length(length), triggers(triggers), all(all) {
      // Bullet filters both ways: the object's group must be in our mask and our group in the
      // object's mask. Objects accept every group, so the ray claims them all.
      m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
      m_collisionFilterMask = static_cast<int>(mask);
    }

    void Record(const RawRayHit& hit) const {
      if (all) {
        hits.push_back(hit);
      } else if (!hasBest || hit.fraction < closest ||
                 (hit.fraction == closest && hit.object->getUserIndex() < best.object->getUserIndex())) {
        // At the same distance the lower slot wins, whatever order the colliders were met in.
        best = hit;
        hasBest = true;
        closest = hit.fraction;
      }
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (!RayResultCallback::needsCollision(proxy)) return false;
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (triggers == TriggerInteraction::Ignore && !object->hasContactResponse()) return false;
      const Slot& slot = owner.slots[static_cast<std::uint32_t>(object->getUserIndex())];
      if (slot.shape != ColliderShape::Capsule) return true;
      if (const std::optional<CapsuleHit> hit = owner.CapsuleRay(slot, origin, direction)) {
        if (hit->distance <= length) Record({object, hit->distance / length, hit->normal, -1});
      }
      return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
      RawRayHit hit;
      hit.object = result.m_collisionObject;
      hit.fraction = result.m_hitFraction;
      hit.normalWorld = ToGlm(normalInWorldSpace
                                  ? result.m_hitNormalLocal
                                  : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal);
      if (result.m_localShapeInfo) hit.triangle = result.m_localShapeInfo->m_triangleIndex;
      Record(hit);
      m_collisionObject = result.m_collisionObject;
      // Closest: later candidates need only be tested up to here. All: the whole ray stays open.
      if (!all) m_closestHitFraction = closest;
      return m_closestHitFraction;
    }
  };

  // The collider's shape as the overlap test takes it, in world space. Not for meshes.
  OverlapShape ConvexShapeOf(const Slot& slot) const {
    const btTransform& world = slot.object->getWorldTransform();
    const glm::vec3 origin = ToGlm(world.getOrigin());
    const btMatrix3x3& basis = world.getBasis();
    switch (slot.shape) {
      case ColliderShape::Sphere:
        return OverlapShape::Sphere(origin, static_cast<const btSphereShape&>(*slot.collisionShape).getRadius());
      case ColliderShape::Capsule: {
        const auto& capsule = static_cast<const btCapsuleShape&>(*slot.collisionShape);
        const glm::vec3 half = ToGlm(basis.getColumn(1)) * capsule.getHalfHeight();
        return OverlapShape::Capsule(origin - half, origin + half, capsule.getRadius());
      }
      case ColliderShape::TriangleMesh:
        break;
      case ColliderShape::Box: {
        const auto& box = static_cast<const btBoxShape&>(*slot.collisionShape);
        const glm::mat3 axes(ToGlm(basis.getColumn(0)), ToGlm(basis.getColumn(1)), ToGlm(basis.getColumn(2)));
        return OverlapShape::Box(origin, axes, ToGlm(box.getHalfExtentsWithoutMargin()), box.getMargin());
      }
    }
    return {};
  }

  // Hands each triangle of a mesh near a box of interest to the overlap test, until one touches.
  struct TriangleToucher : btTriangleCallback {
    const OverlapShape* probe = nullptr;
    const btTransform* world = nullptr;
    int touching = -1;  // the triangle found touching
    void processTriangle(btVector3* corners, int, int triangle) override {
      if (touching >= 0) return;
      const btTransform& w = *world;
      if (Overlaps(*probe, OverlapShape::Triangle(ToGlm(w * corners[0]), ToGlm(w * corners[1]), ToGlm(w * corners[2]))))
        touching = triangle;
    }
  };

  // Whether triangle `triangle` of a mesh collider touches `probe`; placed as the mesh's
  // triangle walk places it.
  bool TriangleTouches(const Slot& mesh, int triangle, const OverlapShape& probe) const {
    const MeshData& data = *mesh.mesh;
    const btTransform& w = mesh.object->getWorldTransform();
    const btVector3 scaling = ToBt(mesh.appliedShapeScale);
    glm::vec3 corners[3];
    for (int k = 0; k < 3; ++k)
      corners[k] = ToGlm(w * (ToBt(data.vertices[static_cast<std::size_t>(data.indices[3 * triangle + k])]) * scaling));
    return Overlaps(probe, OverlapShape::Triangle(corners[0], corners[1], corners[2]));
  }

  // Whether a mesh collider has a triangle touching the trigger's `probe`, whose world bounds are
  // given; the trigger's hint for that mesh is tried first and kept up to date.
  bool MeshTouches(Slot& trigger, std::uint32_t meshIndex, const OverlapShape& probe, const btVector3& boundsMin,
                   const btVector3& boundsMax) {
    const Slot& mesh = slots[meshIndex];
    const ColliderId meshId = IdOf(meshIndex);
    auto hint = std::find_if(trigger.triangleHints.begin(), trigger.triangleHints.end(),
                             [&](const auto& h) { return h.first == meshId; });
    if (hint != trigger.triangleHints.end() && TriangleTouches(mesh, hint->second, probe)) return true;

    const btTransform& world = mesh.object->getWorldTransform();
    const btTransform toLocal = world.inverse();
    // The probe's bounds in the mesh's own (scaled) frame: the box around its eight turned corners.
    btVector3 localMin(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 localMax = -localMin;
    for (int n = 0; n < 8; ++n) {
      const btVector3 corner((n & 1) ? boundsMax.x() : boundsMin.x(), (n & 2) ? boundsMax.y() : boundsMin.y(),
                             (n & 4) ? boundsMax.z() : boundsMin.z());
      const btVector3 local = toLocal * corner;
      localMin.setMin(local);
      localMax.setMax(local);
    }
    TriangleToucher toucher;
    toucher.probe = &probe;
    toucher.world = &world;
    static_cast<const btConcaveShape&>(*mesh.collisionShape).processAllTriangles(&toucher, localMin, localMax);
    if (toucher.touching < 0) return false;
    if (hint != trigger.triangleHints.end())
      hint->second = toucher.touching;
    else
      trigger.triangleHints.emplace_back(meshId, toucher.touching);
    return true;
  }

  // Collects the slot numbers of the enabled colliders whose bounds meet the given box.
  struct CandidateCollector : btBroadphaseAabbCallback {
    std::vector<std::uint32_t>* into = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      into->push_back(static_cast<std::uint32_t>(object->getUserIndex()));
      return true;
    }
  };

  // Fills Touching with the ids of the colliders touching the trigger, sorted.
  void FindTouching(std::uint32_t triggerIndex) {
    Slot& trigger = slots[triggerIndex];
    btVector3 boundsMin, boundsMax;
    trigger.collisionShape->getAabb(trigger.object->getWorldTransform(), boundsMin, boundsMax);
    candidates.clear();
    CandidateCollector collector;
    collector.into = &candidates;
    broadphase.aabbTest(boundsMin, boundsMax, collector);
    std::sort(candidates.begin(), candidates.end());
    const OverlapShape probe = ConvexShapeOf(trigger);
    touching.clear();
    for (std::uint32_t index : candidates) {
      if (index == triggerIndex) continue;
      const Slot& other = slots[index];
      const bool touches = other.shape == ColliderShape::TriangleMesh
                               ? MeshTouches(trigger, index, probe, boundsMin, boundsMax)
                               : Overlaps(probe, ConvexShapeOf(other));
      if (touches) touching.push_back(IdOf(index));
    }
  }
};

namespace {

void ReportRefusedDesc(std::string_view field, std::string_view reason) {
  ReportLine() << "physics: AddCollider refused: field '" << field << "': " << reason;
}

// What is wrong with the sizes of a box, sphere or capsule (and in `field` where), or an empty string.
std::string SizeProblem(const ColliderDesc& desc, std::string& field) {
  switch (desc.Shape) {
    case ColliderShape::Box:
      if (!IsSize(desc.HalfExtents.x) || !IsSize(desc.HalfExtents.y) || !IsSize(desc.HalfExtents.z)) {
        field = "HalfExtents";
        return "must be finite and positive, is " + Describe(desc.HalfExtents);
      }
      return {};
    case ColliderShape::Sphere:
    case ColliderShape::Capsule:
      if (!IsSize(desc.Radius)) {
        field = "Radius";
        return "must be finite and positive, is " + std::to_string(desc.Radius);
      }
      if (desc.Shape == ColliderShape::Capsule && !IsSize(desc.Height)) {
        field = "Height";
        return "must be finite and positive, is " + std::to_string(desc.Height);
      }
      return {};
    case ColliderShape::TriangleMesh:
      return {};
  }
  field = "Shape";
  return "is not a shape: " + std::to_string(static_cast<int>(desc.Shape));
}

// What is wrong with a triangle mesh's vertices and indices (and in `field` where), or an empty string.
std::string MeshProblem(const ColliderDesc& desc, std::string& field) {
  if (desc.IsTrigger) {
    field = "IsTrigger";
    return "a triangle mesh cannot be a trigger (it has no inside)";
  }
  if (desc.Vertices.empty() || desc.Indices.empty()) {
    field = desc.Vertices.empty() ? "Vertices" : "Indices";
    return "is empty";
  }
  if (desc.Indices.size() % 3 != 0) {
    field = "Indices";
    return "count " + std::to_string(desc.Indices.size()) + " is not a multiple of 3";
  }
  if (desc.Vertices.size() > INT_MAX || desc.Indices.size() > INT_MAX) {
    field = "Indices";
    return "too many for one mesh";
  }
  for (std::size_t i = 0; i < desc.Vertices.size(); ++i) {
    if (!InRange(desc.Vertices[i])) {
      field = "Vertices[" + std::to_string(i) + "]";
      return "must be finite and within range, is " + Describe(desc.Vertices[i]);
    }
  }
  bool anyArea = false;
  for (std::size_t i = 0; i < desc.Indices.size(); ++i) {
    if (desc.Indices[i] >= desc.Vertices.size()) {
      field = "Indices[" + std::to_string(i) + "]";
      return std::to_string(desc.Indices[i]) + " is past the last of " + std::to_string(desc.Vertices.size()) +
             " vertices";
    }
    if (i % 3 == 2) {
      const glm::vec3 a = desc.Vertices[desc.Indices[i - 2]];
      const glm::vec3 b = desc.Vertices[desc.Indices[i - 1]];
      const glm::vec3 c = desc.Vertices[desc.Indices[i]];
      if (glm::length(glm::cross(b - a, c - a)) > 0.0f) anyArea = true;
    }
  }
  if (!anyArea) {
    field = "Indices";
    return "every triangle is degenerate: the mesh has no surface";
  }
  return {};
}

// What is wrong with a description (and in `field` where), or an empty string.
std::string DescProblem(const ColliderDesc& desc, std::string& field) {
  if (std::string problem = PoseProblem(desc.Pose, field); !problem.empty()) return problem;
  if (desc.Layer < 0 || desc.Layer >= LAYER_COUNT) {
    field = "Layer";
    return "must be in 0..31, is " + std::to_string(desc.Layer);
  }
  if (!InRange(desc.Center)) {
    field = "Center";
    return "must be finite and within range, is " + Describe(desc.Center);
  }
  if (std::string problem = SizeProblem(desc, field); !problem.empty()) return problem;
  return desc.Shape == ColliderShape::TriangleMesh ? MeshProblem(desc, field) : std::string();
}

// The collider's own copy of a sound triangle mesh, with the tree Bullet queries it through.
std::unique_ptr<MeshData> CopyMesh(const ColliderDesc& desc) {
  auto mesh = std::make_unique<MeshData>();
  mesh->vertices.assign(desc.Vertices.begin(), desc.Vertices.end());
  mesh->indices.assign(desc.Indices.begin(), desc.Indices.end());
  mesh->array = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(mesh->indices.size() / 3), mesh->indices.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(mesh->vertices.size()), &mesh->vertices[0].x, static_cast<int>(sizeof(glm::vec3)));
  mesh->bvh = std::make_unique<btBvhTriangleMeshShape>(mesh->array.get(), true);
  return mesh;
}

}  // namespace

PhysicsWorld::PhysicsWorld() : Pimpl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

ColliderId PhysicsWorld::AddCollider(const ColliderDesc& desc) {
  std::string field;
  if (const std::string problem = DescProblem(desc, field); !problem.empty()) {
    ReportRefusedDesc(field, problem);
    return {};
  }
  std::unique_ptr<MeshData> mesh;
  if (desc.Shape == ColliderShape::TriangleMesh) mesh = CopyMesh(desc);
  return Pimpl->Add(desc, std::move(mesh));
}

bool PhysicsWorld::RemoveCollider(ColliderId id) {
  Impl& impl = *Pimpl;
  Impl::Slot* slot = impl.Find(id);
  if (!slot) return false;
  impl.QueueExits(id.Index);
  if (slot->enabled) impl.RemoveFromWorld(id.Index);
  if (slot->isTrigger) {
    impl.triggerSlots.erase(std::lower_bound(impl.triggerSlots.begin(), impl.triggerSlots.end(), id.Index));
    Impl::KeepSpare(impl.spareInside, slot->inside);
    Impl::KeepSpare(impl.spareHints, slot->triangleHints);
  }
  // The object reads the shape, and a mesh shape reads the mesh: free them in that order.
  slot->object.reset();
  slot->collisionShape.reset();
  slot->mesh.reset();
  impl.slots.Erase(id.Index);
  return true;
}

bool PhysicsWorld::IsValid(ColliderId id) const { return Pimpl->Find(id) != nullptr; }

std::size_t PhysicsWorld::ColliderCount() const { return Pimpl->slots.LiveCount(); }

bool PhysicsWorld::SetPose(ColliderId id, const ColliderPose& pose) {
  Impl& impl = *Pimpl;
  Impl::Slot* slot = impl.Find(id);
  if (!slot) return false;
  std::string field;
  const std::string problem = PoseProblem(pose, field);
  if (!problem.empty()) {
    if (!slot->poseRefusalReported) {
      slot->poseRefusalReported = true;
      ReportLine() << "physics: collider " << id.Index
                   << ": SetPose refused, keeps its last pose (reported once): field '" << field << "': " << problem;
    }
    return false;
  }
  slot->pose = pose;
  const glm::vec3 shapeScale = ShapeScale(slot->shape, pose.Scale);
  if (shapeScale != slot->appliedShapeScale) {
    if (slot->shape == ColliderShape::TriangleMesh) {
      slot->collisionShape->setLocalScaling(ToBt(shapeScale));
    } else {
      std::unique_ptr<btCollisionShape> shape = impl.MakeShape(*slot, shapeScale);
      slot->object->setCollisionShape(shape.get());
      slot->collisionShape = std::move(shape);
    }
    slot->appliedShapeScale = shapeScale;
  }
  slot->object->setWorldTransform(impl.TransformOf(*slot));
  if (slot->enabled && !slot->aabbDirty) {
    slot->aabbDirty = true;
    impl.dirtySlots.push_back(id.Index);
  }
  return true;
}

bool PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
  Impl& impl = *Pimpl;
  Impl::Slot* slot = impl.Find(id);
  if (!slot) return false;
  if (slot->enabled == enabled) return true;
  if (enabled) {
    slot->enabled = true;
    impl.AddToWorld(id.Index);
  } else {
    impl.QueueExits(id.Index);
    impl.RemoveFromWorld(id.Index);
    slot->enabled = false;
  }
  return true;
}

bool PhysicsWorld::SetLayer(ColliderId id, int layer) {
  Impl& impl = *Pimpl;
  Impl::Slot* slot = impl.Find(id);
  if (!slot || layer < 0 || layer >= LAYER_COUNT) return false;
  if (slot->enabled) {
    std::erase(impl.inLayer[static_cast<std::size_t>(slot->layer)], id.Index);
    impl.inLayer[static_cast<std::size_t>(layer)].push_back(id.Index);
    slot->object->getBroadphaseHandle()->m_collisionFilterGroup = static_cast<int>(LayerBit(layer));
  }
  slot->layer = layer;
  return true;
}

std::optional<ColliderPose> PhysicsWorld::Pose(ColliderId id) const {
  const Impl::Slot* slot = Pimpl->Find(id);
  if (!slot) return std::nullopt;
  return slot->pose;
}

std::optional<int> PhysicsWorld::Layer(ColliderId id) const {
  const Impl::Slot* slot = Pimpl->Find(id);
  if (!slot) return std::nullopt;
  return slot->layer;
}

std::optional<bool> PhysicsWorld::IsEnabled(ColliderId id) const {
  const Impl::Slot* slot = Pimpl->Find(id);
  if (!slot) return std::nullopt;
  return slot->enabled;
}

std::optional<RayHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                            LayerMask layerMask, TriggerInteraction triggers) const {
  Impl& impl = *Pimpl;
  const std::optional<glm::vec3> unit = Impl::UnitDirection(direction);
  if (!unit) return std::nullopt;
  const std::optional<float> length = impl.RayLength(origin, maxDistance, layerMask);
  if (!length) return std::nullopt;

  Impl::RayCollector callback(impl, origin, *unit, *length, layerMask, triggers, false);
  const btVector3 from = ToBt(origin), to = ToBt(origin + *unit * *length);
  if (impl.FewInLayers(layerMask, impl.rayCandidates)) {
    // What the broadphase walk would do for each collider it met, for the few that can be hit.
    const btTransform rayFrom(btQuaternion::getIdentity(), from), rayTo(btQuaternion::getIdentity(), to);
    for (std::uint32_t index : impl.rayCandidates) {
      btCollisionObject* object = impl.slots[index].object.get();
      if (!callback.needsCollision(object->getBroadphaseHandle())) continue;
      btCollisionWorld::rayTestSingle(rayFrom, rayTo, object, object->getCollisionShape(), object->getWorldTransform(),
                                      callback);
    }
  } else {
    impl.world.rayTest(from, to, callback);
  }
  if (!callback.hasBest) return std::nullopt;
  return impl.MakeHit(callback.best, origin, *unit, *length);
}

std::vector<RayHit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                             LayerMask layerMask, TriggerInteraction triggers) const {
  Impl& impl = *Pimpl;
  std::vector<RayHit> hits;
  const std::optional<glm::vec3> unit = Impl::UnitDirection(direction);
  if (!unit) return hits;
  const std::optional<float> length = impl.RayLength(origin, maxDistance, layerMask);
  if (!length) return hits;

  Impl::RayCollector callback(impl, origin, *unit, *length, layerMask, triggers, true);
  impl.world.rayTest(ToBt(origin), ToBt(origin + *unit * *length), callback);

  for (const RawRayHit& raw : callback.hits) hits.push_back(impl.MakeHit(raw, origin, *unit, *length));
  // Closest first, then one hit per collider: the first of each collider's hits.
  std::sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) {
    return a.Distance != b.Distance ? a.Distance < b.Distance : a.Collider < b.Collider;
  });
  std::vector<ColliderId> seen;
  std::erase_if(hits, [&seen](const RayHit& hit) {
    if (std::find(seen.begin(), seen.end(), hit.Collider) != seen.end()) return true;
    seen.push_back(hit.Collider);
    return false;
  });
  return hits;
}

void PhysicsWorld::UpdateTriggers() {
  Impl& impl = *Pimpl;
  impl.SyncAabbs();
  for (std::uint32_t triggerIndex : impl.triggerSlots) {
    Impl::Slot& trigger = impl.slots[triggerIndex];
    if (!trigger.enabled) continue;
    impl.FindTouching(triggerIndex);
    const std::vector<ColliderId>& now = impl.touching;

    const ColliderId triggerId = impl.IdOf(triggerIndex);
    for (ColliderId before : trigger.inside) {
      if (!std::binary_search(now.begin(), now.end(), before)) {
        impl.events.push_back({TriggerEventType::Exit, triggerId, before, trigger.user, impl.slots[before.Index].user});
      }
    }
    for (ColliderId after : now) {
      if (!std::binary_search(trigger.inside.begin(), trigger.inside.end(), after)) {
        impl.events.push_back({TriggerEventType::Enter, triggerId, after, trigger.user, impl.slots[after.Index].user});
      }
    }
    // assign() would grow the list to the exact count, again at every new most. A list gets
    // TRIGGER_ROOM, and a zone that outgrows it room for everything in the world (twice what it
    // holds at least): a zone filling up in the middle of a battle grows its list once.
    if (now.size() > trigger.inside.capacity())
      trigger.inside.reserve(now.size() <= TRIGGER_ROOM ? TRIGGER_ROOM : std::max(2 * now.size(), impl.inWorldCount));
    trigger.inside.assign(now.begin(), now.end());
  }
}

std::span<const TriggerEvent> PhysicsWorld::TriggerEvents() const { return Pimpl->events; }

void PhysicsWorld::ClearTriggerEvents() { Pimpl->events.clear(); }

std::vector<TriggerEvent> PhysicsWorld::TakeTriggerEvents() {
  std::vector<TriggerEvent> events;
  events.swap(Pimpl->events);
  return events;
}

void PhysicsWorld::TakeTriggerEvents(std::vector<TriggerEvent>& into) {
  into.insert(into.end(), Pimpl->events.begin(), Pimpl->events.end());
  Pimpl->events.clear();
}

}  // namespace engine
