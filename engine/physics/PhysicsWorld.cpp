#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <bit>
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
// - Rays and the triggers' candidate search read boxes kept here, by slot, not Bullet's tree: taking
//   each of two hundred walking units out of the tree and putting it back from the root every frame
//   was most of the physics step. The boxes are Bullet's own (its shape boxes, grown as it grows
//   them), the tree's leaf volumes are followed by its rules so that an unlimited ray stops where it
//   always did, and the tree is told of moves only before it is walked, in worlds too big to test
//   box by box.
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
// In a world of at most this many colliders a trigger finds its candidates by testing every box in
// turn: a walk down the broadphase's tree, through a callback for each leaf it meets, costs more
// (about four times as much beside a battle of two hundred units).
constexpr std::size_t DIRECT_TRIGGER_LIMIT = 512;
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
  return IsFinite(v) && std::abs(v.x) <= PhysicsWorld::MaxCoordinate && std::abs(v.y) <= PhysicsWorld::MaxCoordinate &&
         std::abs(v.z) <= PhysicsWorld::MaxCoordinate;
}
bool IsSize(float s) { return std::isfinite(s) && s > 0.0f && s <= PhysicsWorld::MaxCoordinate; }

std::string Describe(glm::vec3 v) {
  std::ostringstream text;
  text << '(' << v.x << ", " << v.y << ", " << v.z << ')';
  return text.str();
}

bool IsSoundRotation(const glm::quat& r) {
  const glm::vec4 q(r.x, r.y, r.z, r.w);
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
         glm::dot(q, q) >= 1.0e-12f;
}
bool IsSoundScale(float component) {
  const float s = std::abs(component);
  return std::isfinite(s) && s >= PhysicsWorld::MinScale && s <= 1.0f / PhysicsWorld::MinScale;
}

// Whether a pose can be used: what PoseProblem checks, without its words, for the poses of every step.
bool IsSoundPose(const ColliderPose& pose) {
  return InRange(pose.Position) && IsSoundRotation(pose.Rotation) && IsSoundScale(pose.Scale.x) &&
         IsSoundScale(pose.Scale.y) && IsSoundScale(pose.Scale.z);
}

// Why a pose cannot be used, or empty when it can.
std::string PoseProblem(const ColliderPose& pose, std::string& field) {
  if (!InRange(pose.Position)) {
    field = "Pose.Position";
    return "must be finite and within " + std::to_string(PhysicsWorld::MaxCoordinate) + ", is " +
           Describe(pose.Position);
  }
  if (!IsSoundRotation(pose.Rotation)) {
    field = "Pose.Rotation";
    return "must be a finite, non-zero quaternion";
  }
  for (int axis = 0; axis < 3; ++axis) {
    if (!IsSoundScale(pose.Scale[axis])) {
      field = "Pose.Scale";
      return "components must be finite with magnitude in [" + std::to_string(PhysicsWorld::MinScale) + ", " +
             std::to_string(1.0f / PhysicsWorld::MinScale) + "], is " + Describe(pose.Scale);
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
  std::vector<glm::vec3> Vertices;
  std::vector<int> Indices;
  std::unique_ptr<btTriangleIndexVertexArray> Array;
  std::unique_ptr<btBvhTriangleMeshShape> Bvh;
};

// A hit as the ray callback records it, before it is turned into a RayHit.
struct RawRayHit {
  const btCollisionObject* Object = nullptr;
  float Fraction = 1.0f;
  glm::vec3 NormalWorld{0.0f};
  int Triangle = -1;
};

}  // namespace

struct PhysicsWorld::Impl {
  struct Slot {
    ColliderShape Shape = ColliderShape::Box;
    glm::vec3 HalfExtents{0.5f};
    float Radius = 0.5f;
    float Height = 2.0f;
    glm::vec3 Center{0.0f};
    int Layer = 0;
    bool IsTrigger = false;
    bool Enabled = true;
    void* User = nullptr;
    ColliderPose Pose;
    glm::vec3 AppliedShapeScale{1.0f};
    std::unique_ptr<MeshData> Mesh;
    std::unique_ptr<btCollisionShape> CollisionShape;
    std::unique_ptr<btCollisionObject> Object;
    bool AabbDirty = false;
    // Where the collider's shape is placed (TransformOf its pose), read here from the slot. Bullet's
    // object gets it only before Bullet reads it (PlaceObject): a ray's tests, joining the world.
    btTransform Placed = btTransform::getIdentity();
    bool ObjectBehind = false;
    bool TreeBehind = false;  // Bullet's tree has an older box than Boxes
    bool PoseRefusalReported = false;
    // On the world's Clock: when the collider last moved or joined the world, and, for a trigger,
    // when its contents were last worked out.
    std::uint64_t ChangedAt = 0;
    std::uint64_t CheckedAt = 0;
    // Triggers: the colliders touching it at the last UpdateTriggers(), sorted.
    std::vector<ColliderId> Inside;
    // Triggers: for each mesh it touched, the triangle it touched last. A trigger resting on the
    // ground touches the same triangle frame after frame, so that one is tried first.
    std::vector<std::pair<ColliderId, int>> TriangleHints;
    // The shape as the overlap test takes it, made at ChangedAt ConvexAt; a trigger that moves tests
    // every collider around it again, and most of those have not moved.
    OverlapShape Convex;
    std::uint64_t ConvexAt = 0;
    bool ConvexKnown = false;
  };

  btDefaultCollisionConfiguration Configuration;
  btCollisionDispatcher Dispatcher{&Configuration};
  btNullPairCache PairCache;
  btDbvtBroadphase Broadphase{&PairCache};
  btCollisionWorld World{&Dispatcher, &Broadphase, &Configuration};

  SlotMap<Slot> Slots;
  std::vector<std::uint32_t> TriggerSlots;  // live triggers, sorted
  std::vector<std::uint32_t> DirtySlots;    // may repeat or name dead slots; AabbDirty decides
  std::vector<TriggerEvent> Events;
  // UpdateTriggers' scratch: the candidates around one trigger, and those touching it.
  std::vector<std::uint32_t> Candidates;
  // The colliders in the world on each layer, by slot, so that a ray whose mask holds few of them
  // tests those alone instead of walking the broadphase among all the others (the units).
  std::array<std::vector<std::uint32_t>, LAYER_COUNT> InLayer;
  std::vector<std::uint32_t> RayCandidates;
  std::vector<ColliderId> Touching;
  // By slot: the box the broadphase holds for each collider (Bullet's own, grown by its contact
  // threshold), for the triggers' direct candidate search; a box that meets nothing for slots out
  // of the world.
  struct Bounds {
    glm::vec3 Min{INFINITY};
    glm::vec3 Max{-INFINITY};
    // Boxes that only touch meet, as in Bullet's own test; the empty box of a slot out of the world
    // meets none. Holds: `o` lies wholly inside.
    bool Meets(const Bounds& o) const {
      return Min.x <= o.Max.x && Max.x >= o.Min.x && Min.z <= o.Max.z && Max.z >= o.Min.z && Min.y <= o.Max.y &&
             Max.y >= o.Min.y;
    }
    bool Holds(const Bounds& o) const {
      return Min.x <= o.Min.x && Min.y <= o.Min.y && Min.z <= o.Min.z && Max.x >= o.Max.x && Max.y >= o.Max.y &&
             Max.z >= o.Max.z;
    }
  };
  std::vector<Bounds> Boxes;
  // By slot: the volume Bullet's tree gives each collider's leaf, worked out here as its broadphase
  // does (see FollowLeaf) whether or not the tree has been told yet, and the box around them all,
  // which bounds every hit of an unlimited ray (made again when a leaf changes).
  std::vector<Bounds> Leaves;
  Bounds Everything;
  bool EverythingKnown = false;
  std::uint64_t Clock = 0;
  // The lists of removed triggers, emptied, with the room they had grown: a new unit's triggers take
  // them, so that what comes into them in the middle of a battle does not grow lists from nothing.
  std::vector<std::vector<ColliderId>> SpareInside;
  std::vector<std::vector<std::pair<ColliderId, int>>> SpareHints;
  std::size_t InWorldCount = 0;

  Impl() {
    Broadphase.m_deferedcollide = true;
    Candidates.reserve(CANDIDATE_ROOM);
    Touching.reserve(CANDIDATE_ROOM);
    SpareInside.reserve(SPARE_TRIGGER_LISTS);
    SpareHints.reserve(SPARE_TRIGGER_LISTS);
  }

  ~Impl() {
    for (std::uint32_t index = 0; index < Slots.SlotCount(); ++index) {
      if (Slots.IsLive(index) && Slots[index].Enabled) World.removeCollisionObject(Slots[index].Object.get());
    }
  }

  Slot* Find(ColliderId id) { return Slots.Find(id.Index, id.Generation); }

  ColliderId IdOf(std::uint32_t index) const { return ColliderId{index, Slots.GenerationAt(index)}; }

  // Fills a slot from a sound description and puts its collider in the world when enabled.
  ColliderId Add(const ColliderDesc& desc, std::unique_ptr<MeshData> mesh) {
    const std::uint32_t index = Slots.Insert();
    Slot& slot = Slots[index];
    slot.Shape = desc.Shape;
    slot.HalfExtents = desc.HalfExtents;
    slot.Radius = desc.Radius;
    slot.Height = desc.Height;
    slot.Center = desc.Center;
    slot.Layer = desc.Layer;
    slot.IsTrigger = desc.IsTrigger;
    slot.Enabled = desc.Enabled;
    slot.User = desc.User;
    slot.Pose = desc.Pose;
    slot.CheckedAt = 0;
    slot.ConvexKnown = false;
    slot.Mesh = std::move(mesh);
    slot.AppliedShapeScale = ShapeScale(desc.Shape, desc.Pose.Scale);
    slot.CollisionShape = MakeShape(slot, slot.AppliedShapeScale);
    slot.Object = std::make_unique<btCollisionObject>();
    slot.Object->setCollisionShape(slot.CollisionShape.get());
    slot.Placed = TransformOf(slot);
    slot.Object->setWorldTransform(slot.Placed);
    slot.ObjectBehind = false;
    slot.Object->setUserIndex(static_cast<int>(index));
    if (slot.IsTrigger) {
      slot.Object->setCollisionFlags(slot.Object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      TriggerSlots.insert(std::lower_bound(TriggerSlots.begin(), TriggerSlots.end(), index), index);
      TakeSpare(SpareInside, slot.Inside);
      TakeSpare(SpareHints, slot.TriangleHints);
    }
    if (slot.Enabled) AddToWorld(index);
    return IdOf(index);
  }

  // A shape sized for the given scale; meshes keep their BVH and only get a new scaled wrapper.
  std::unique_ptr<btCollisionShape> MakeShape(Slot& slot, glm::vec3 shapeScale) {
    switch (slot.Shape) {
      case ColliderShape::Box: {
        const glm::vec3 half = slot.HalfExtents * shapeScale;
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        box->setMargin(std::min(BOX_MARGIN, 0.25f * std::min({half.x, half.y, half.z})));
        return box;
      }
      case ColliderShape::Sphere:
        return std::make_unique<btSphereShape>(slot.Radius * shapeScale.x);
      case ColliderShape::Capsule: {
        const float radius = slot.Radius * shapeScale.x;
        const float cylinder = std::max(0.0f, slot.Height * shapeScale.y - 2.0f * radius);
        return std::make_unique<btCapsuleShape>(radius, cylinder);
      }
      case ColliderShape::TriangleMesh:
        return std::make_unique<btScaledBvhTriangleMeshShape>(slot.Mesh->Bvh.get(), ToBt(shapeScale));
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
    const glm::quat rotation = glm::normalize(slot.Pose.Rotation);
    const glm::vec3 origin = slot.Pose.Position + rotation * (slot.Pose.Scale * slot.Center);
    return btTransform(ToBt(rotation), ToBt(origin));
  }

  // Gives Bullet's object the placement the slot holds, before Bullet reads it.
  static void PlaceObject(Slot& slot) {
    if (!slot.ObjectBehind) return;
    slot.Object->setWorldTransform(slot.Placed);
    slot.ObjectBehind = false;
  }

  void AddToWorld(std::uint32_t index) {
    Slot& slot = Slots[index];
    PlaceObject(slot);
    World.addCollisionObject(slot.Object.get(), static_cast<int>(LayerBit(slot.Layer)), btBroadphaseProxy::AllFilter);
    if (Boxes.size() <= index) {
      Boxes.resize(index + 1);
      Leaves.resize(index + 1);
    }
    // A new leaf holds the box Bullet worked out as the collider joined, without any margin.
    const btBroadphaseProxy& proxy = *slot.Object->getBroadphaseHandle();
    Boxes[index] = {ToGlm(proxy.m_aabbMin), ToGlm(proxy.m_aabbMax)};
    Leaves[index] = Boxes[index];
    EverythingKnown = false;
    slot.AabbDirty = false;
    slot.TreeBehind = false;
    slot.ChangedAt = ++Clock;
    ++InWorldCount;
    InLayer[static_cast<std::size_t>(slot.Layer)].push_back(index);
  }

  void RemoveFromWorld(std::uint32_t index) {
    World.removeCollisionObject(Slots[index].Object.get());
    Boxes[index] = Bounds{};
    Leaves[index] = Bounds{};
    EverythingKnown = false;
    Slots[index].AabbDirty = false;
    Slots[index].TreeBehind = false;
    --InWorldCount;
    std::erase(InLayer[static_cast<std::size_t>(Slots[index].Layer)], index);
  }

  // The colliders in the world on the mask's layers, by slot, when there are at most DIRECT_RAY_LIMIT
  // of them; false (and `into` left unfilled) when there are more.
  // A game ray names a layer or two: only the mask's set bits are visited, lowest first.
  bool FewInLayers(LayerMask mask, std::vector<std::uint32_t>& into) const {
    const std::uint32_t layers = mask;
    std::size_t count = 0;
    for (std::uint32_t bits = layers; bits != 0; bits &= bits - 1)
      count += InLayer[static_cast<std::size_t>(std::countr_zero(bits))].size();
    if (count > DIRECT_RAY_LIMIT) return false;
    into.clear();
    for (std::uint32_t bits = layers; bits != 0; bits &= bits - 1) {
      const auto& inLayer = InLayer[static_cast<std::size_t>(std::countr_zero(bits))];
      into.insert(into.end(), inLayer.begin(), inLayer.end());
    }
    std::sort(into.begin(), into.end());
    return true;
  }

  // Works out the box of every collider moved since the last call, as Bullet's own box update
  // would (the shape's box grown by the contact threshold), and what its tree's leaf would become.
  void SyncAabbs() {
    const glm::vec3 threshold(gContactBreakingThreshold);
    for (std::uint32_t index : DirtySlots) {
      Slot& slot = Slots[index];
      if (!slot.AabbDirty) continue;
      slot.AabbDirty = false;
      btVector3 low, high;
      const btTransform& placed = slot.Placed;
      if (slot.Shape == ColliderShape::Capsule)  // units: Bullet's own box, without the call through its table
        static_cast<const btCapsuleShape&>(*slot.CollisionShape).btCapsuleShape::getAabb(placed, low, high);
      else
        slot.CollisionShape->getAabb(placed, low, high);
      const Bounds box{ToGlm(low) - threshold, ToGlm(high) + threshold};
      FollowLeaf(Leaves[index], Boxes[index], box);
      Boxes[index] = box;
      slot.TreeBehind = true;
    }
    DirtySlots.clear();
  }

  // What Bullet's broadphase does to a leaf whose collider's box goes from `was` to `box`: the leaf
  // stays while it holds the box, takes the box grown by the broadphase's margin when the box left
  // it (and the margin once more on the low side where the box did not move down, a velocity
  // prediction of zero, which can only turn a -0 into +0), and takes the box itself when the box
  // jumped clear of it. The tree's inner volumes are the unions of their children's, so its root is
  // the union of the leaves whatever the tree's shape.
  void FollowLeaf(Bounds& leaf, const Bounds& was, const Bounds& box) {
    if (!leaf.Meets(box)) {
      leaf = box;
      EverythingKnown = false;
      return;
    }
    if (leaf.Holds(box)) return;
    const glm::vec3 margin(gDbvtMargin);
    leaf = {box.Min - margin, box.Max + margin};
    for (int axis = 0; axis < 3; ++axis)
      if (!(box.Min[axis] - was.Min[axis] < 0.0f)) leaf.Min[axis] += 0.0f;
    EverythingKnown = false;
  }

  // The box around every leaf of Bullet's tree, as its root holds it.
  const Bounds& EverythingBox() {
    if (!EverythingKnown) {
      Everything = Bounds{};
      for (const Bounds& leaf : Leaves) {
        Everything.Min = glm::min(Everything.Min, leaf.Min);
        Everything.Max = glm::max(Everything.Max, leaf.Max);
      }
      EverythingKnown = true;
    }
    return Everything;
  }

  // Gives Bullet's tree the boxes it has not had yet, before it is walked. The tree is only walked
  // in worlds too big for the direct candidate search, so moving colliders need not be taken out of
  // it and put back every frame; a world that big looks at every slot here, once a step.
  void CatchUpTree() {
    for (std::uint32_t index = 0; index < Slots.SlotCount(); ++index) {
      if (!Slots.IsLive(index)) continue;
      Slot& slot = Slots[index];
      if (!slot.TreeBehind) continue;
      slot.TreeBehind = false;
      const Bounds& b = Boxes[index];
      Broadphase.setAabb(slot.Object->getBroadphaseHandle(), ToBt(b.Min), ToBt(b.Max), &Dispatcher);
    }
  }

  // Fills Candidates, in slot order, with the colliders in the world whose broadphase box meets
  // the given one: every collider a trigger there can touch, as the broadphase's walk finds them.
  void FindCandidates(const btVector3& boundsMin, const btVector3& boundsMax) {
    Candidates.clear();
    if (InWorldCount > DIRECT_TRIGGER_LIMIT) {
      CandidateCollector collector;
      collector.Into = &Candidates;
      Broadphase.aabbTest(boundsMin, boundsMax, collector);
      std::sort(Candidates.begin(), Candidates.end());
      return;
    }
    const Bounds around{ToGlm(boundsMin), ToGlm(boundsMax)};
    for (std::uint32_t index = 0; index < Boxes.size(); ++index)
      if (Boxes[index].Meets(around)) Candidates.push_back(index);
  }

  // Queues the Exit of every pair the collider is part of and forgets those pairs.
  void QueueExits(std::uint32_t index) {
    const ColliderId id = IdOf(index);
    Slot& slot = Slots[index];
    for (std::uint32_t triggerIndex : TriggerSlots) {
      if (triggerIndex == index) continue;
      Slot& trigger = Slots[triggerIndex];
      const auto it = std::lower_bound(trigger.Inside.begin(), trigger.Inside.end(), id);
      if (it == trigger.Inside.end() || *it != id) continue;
      trigger.Inside.erase(it);
      Events.push_back({TriggerEventType::Exit, IdOf(triggerIndex), id, trigger.User, slot.User});
    }
    for (ColliderId other : slot.Inside) {
      Events.push_back({TriggerEventType::Exit, id, other, slot.User, Slots[other.Index].User});
    }
    slot.Inside.clear();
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
    if (layerMask == NO_LAYERS || InWorldCount == 0) return std::nullopt;
    SyncAabbs();
    // The farthest corner of the box around everything bounds every hit an unlimited ray can make.
    const Bounds& everything = EverythingBox();
    const glm::vec3 lo = everything.Min - origin;
    const glm::vec3 hi = everything.Max - origin;
    const glm::vec3 far = glm::max(glm::abs(lo), glm::abs(hi));
    const float reach = glm::length(far) + UNLIMITED_RAY_SLACK;
    return std::min(maxDistance, reach);
  }

  // The hit's unit normal facing the ray. Mesh normals come from the triangle as placed in the world,
  // which stays right under non-uniform scale; other shapes take Bullet's normal.
  glm::vec3 HitNormal(std::uint32_t index, glm::vec3 bulletNormalWorld, int triangle, glm::vec3 direction) const {
    const Slot& slot = Slots[index];
    glm::vec3 normal = bulletNormalWorld;
    if (slot.Shape == ColliderShape::TriangleMesh && triangle >= 0 &&
        static_cast<std::size_t>(triangle) * 3 + 2 < slot.Mesh->Indices.size()) {
      const glm::quat rotation = glm::normalize(slot.Pose.Rotation);
      const auto place = [&](int i) { return rotation * (slot.Pose.Scale * (slot.Center + slot.Mesh->Vertices[i])); };
      const int* corner = &slot.Mesh->Indices[static_cast<std::size_t>(triangle) * 3];
      const glm::vec3 a = place(corner[0]);
      normal = glm::cross(place(corner[1]) - a, place(corner[2]) - a);
    }
    const float length = glm::length(normal);
    if (!std::isfinite(length) || length == 0.0f) return -direction;
    normal /= length;
    return glm::dot(normal, direction) > 0.0f ? -normal : normal;
  }

  struct CapsuleHit {
    float Distance = 0.0f;
    glm::vec3 Normal{0.0f};
  };

  // The ray against a capsule, met exactly; none when it misses or starts inside.
  std::optional<CapsuleHit> CapsuleRay(const Slot& slot, glm::vec3 origin, glm::vec3 direction) const {
    const btTransform& placed = slot.Placed;
    const glm::quat rotation = glm::normalize(slot.Pose.Rotation);
    const glm::quat toLocal = glm::conjugate(rotation);
    const glm::vec3 o = toLocal * (origin - ToGlm(placed.getOrigin()));
    const glm::vec3 d = toLocal * direction;
    const float r = slot.Radius * slot.AppliedShapeScale.x;
    const float half = 0.5f * std::max(0.0f, slot.Height * slot.AppliedShapeScale.y - 2.0f * r);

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
    const auto index = static_cast<std::uint32_t>(raw.Object->getUserIndex());
    const Slot& slot = Slots[index];
    RayHit hit;
    hit.Distance = raw.Fraction * length;
    hit.Normal = HitNormal(index, raw.NormalWorld, raw.Triangle, direction);
    hit.Point = origin + direction * hit.Distance;
    hit.Collider = IdOf(index);
    hit.Layer = slot.Layer;
    hit.User = slot.User;
    return hit;
  }

  // The callback of both ray queries: the closest hit, or every hit. Layers and triggers are
  // filtered before Bullet looks at an object. Capsules are met here too, exactly: Bullet's GJK
  // cast stops a few millimetres short of them and tilts the normal, and costs more.
  struct RayCollector : btCollisionWorld::RayResultCallback {
    const Impl& Owner;
    glm::vec3 Origin;
    glm::vec3 Direction;
    float Length;
    TriggerInteraction Triggers;
    bool All;
    // Bullet declares needsCollision const; the capsule hits it finds are recorded all the same.
    mutable std::vector<RawRayHit> Hits;  // All: every hit
    mutable RawRayHit Best;               // otherwise: the closest, when HasBest
    mutable bool HasBest = false;
    mutable float Closest = 1.0f;

    RayCollector(const Impl& world, glm::vec3 origin, glm::vec3 direction, float length, LayerMask mask,
                 TriggerInteraction triggers, bool all)
        : Owner(world), Origin(origin), Direction(direction), Length(length), Triggers(triggers), All(all) {
      // Bullet filters both ways: the object's group must be in our mask and our group in the
      // object's mask. Objects accept every group, so the ray claims them all.
      m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
      m_collisionFilterMask = static_cast<int>(mask);
    }

    void Record(const RawRayHit& hit) const {
      if (All) {
        Hits.push_back(hit);
      } else if (!HasBest || hit.Fraction < Closest ||
                 (hit.Fraction == Closest && hit.Object->getUserIndex() < Best.Object->getUserIndex())) {
        // At the same distance the lower slot wins, whatever order the colliders were met in.
        Best = hit;
        HasBest = true;
        Closest = hit.Fraction;
      }
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (!RayResultCallback::needsCollision(proxy)) return false;
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (Triggers == TriggerInteraction::Ignore && !object->hasContactResponse()) return false;
      const Slot& slot = Owner.Slots[static_cast<std::uint32_t>(object->getUserIndex())];
      if (slot.Shape != ColliderShape::Capsule) return true;
      if (const std::optional<CapsuleHit> hit = Owner.CapsuleRay(slot, Origin, Direction)) {
        if (hit->Distance <= Length) Record({object, hit->Distance / Length, hit->Normal, -1});
      }
      return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
      RawRayHit hit;
      hit.Object = result.m_collisionObject;
      hit.Fraction = result.m_hitFraction;
      hit.NormalWorld = ToGlm(normalInWorldSpace
                                  ? result.m_hitNormalLocal
                                  : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal);
      if (result.m_localShapeInfo) hit.Triangle = result.m_localShapeInfo->m_triangleIndex;
      Record(hit);
      m_collisionObject = result.m_collisionObject;
      // Closest: later candidates need only be tested up to here. All: the whole ray stays open.
      if (!All) m_closestHitFraction = Closest;
      return m_closestHitFraction;
    }
  };

  // The collider's shape as the overlap test takes it, in world space, made again only once the
  // collider has moved. Not for meshes.
  static const OverlapShape& ConvexShapeOf(Slot& slot) {
    if (!slot.ConvexKnown || slot.ConvexAt != slot.ChangedAt) {
      slot.Convex = MakeConvexShape(slot);
      slot.ConvexAt = slot.ChangedAt;
      slot.ConvexKnown = true;
    }
    return slot.Convex;
  }

  static OverlapShape MakeConvexShape(const Slot& slot) {
    const btTransform& world = slot.Placed;
    const glm::vec3 origin = ToGlm(world.getOrigin());
    const btMatrix3x3& basis = world.getBasis();
    switch (slot.Shape) {
      case ColliderShape::Sphere:
        return OverlapShape::Sphere(origin, static_cast<const btSphereShape&>(*slot.CollisionShape).getRadius());
      case ColliderShape::Capsule: {
        const auto& capsule = static_cast<const btCapsuleShape&>(*slot.CollisionShape);
        const glm::vec3 half = ToGlm(basis.getColumn(1)) * capsule.getHalfHeight();
        return OverlapShape::Capsule(origin - half, origin + half, capsule.getRadius());
      }
      case ColliderShape::TriangleMesh:
        break;
      case ColliderShape::Box: {
        const auto& box = static_cast<const btBoxShape&>(*slot.CollisionShape);
        const glm::mat3 axes(ToGlm(basis.getColumn(0)), ToGlm(basis.getColumn(1)), ToGlm(basis.getColumn(2)));
        return OverlapShape::Box(origin, axes, ToGlm(box.getHalfExtentsWithoutMargin()), box.getMargin());
      }
    }
    return {};
  }

  // Hands each triangle of a mesh near a box of interest to the overlap test, until one touches.
  struct TriangleToucher : btTriangleCallback {
    const OverlapShape* Probe = nullptr;
    const btTransform* World = nullptr;
    int Touching = -1;  // the triangle found touching
    void processTriangle(btVector3* corners, int, int triangle) override {
      if (Touching >= 0) return;
      const btTransform& w = *World;
      if (Overlaps(*Probe, OverlapShape::Triangle(ToGlm(w * corners[0]), ToGlm(w * corners[1]), ToGlm(w * corners[2]))))
        Touching = triangle;
    }
  };

  // Whether triangle `triangle` of a mesh collider touches `probe`; placed as the mesh's
  // triangle walk places it.
  bool TriangleTouches(const Slot& mesh, int triangle, const OverlapShape& probe) const {
    const MeshData& data = *mesh.Mesh;
    const btTransform& w = mesh.Placed;
    const btVector3 scaling = ToBt(mesh.AppliedShapeScale);
    glm::vec3 corners[3];
    for (int k = 0; k < 3; ++k)
      corners[k] = ToGlm(w * (ToBt(data.Vertices[static_cast<std::size_t>(data.Indices[3 * triangle + k])]) * scaling));
    return Overlaps(probe, OverlapShape::Triangle(corners[0], corners[1], corners[2]));
  }

  // Whether a mesh collider has a triangle touching the trigger's `probe`, whose world bounds are
  // given; the trigger's hint for that mesh is tried first and kept up to date.
  bool MeshTouches(Slot& trigger, std::uint32_t meshIndex, const OverlapShape& probe, const btVector3& boundsMin,
                   const btVector3& boundsMax) {
    const Slot& mesh = Slots[meshIndex];
    const ColliderId meshId = IdOf(meshIndex);
    auto hint = std::find_if(trigger.TriangleHints.begin(), trigger.TriangleHints.end(),
                             [&](const auto& h) { return h.first == meshId; });
    if (hint != trigger.TriangleHints.end() && TriangleTouches(mesh, hint->second, probe)) return true;

    const btTransform& world = mesh.Placed;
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
    toucher.Probe = &probe;
    toucher.World = &world;
    static_cast<const btConcaveShape&>(*mesh.CollisionShape).processAllTriangles(&toucher, localMin, localMax);
    if (toucher.Touching < 0) return false;
    if (hint != trigger.TriangleHints.end())
      hint->second = toucher.Touching;
    else
      trigger.TriangleHints.emplace_back(meshId, toucher.Touching);
    return true;
  }

  // Hands the callback, in slot order, every collider in the world that the ray may meet: what
  // Bullet's broadphase walk would hand it, in an order that does not hang on the shape of its tree.
  // The callback keeps the lower slot of two hits at the same distance, and a walk in slot order
  // agrees with Bullet's own cast, which keeps the first.
  void CastRay(glm::vec3 origin, glm::vec3 unit, float length, LayerMask mask, RayCollector& callback) {
    const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
    const btTransform rayFrom(btQuaternion::getIdentity(), from), rayTo(btQuaternion::getIdentity(), to);
    const auto cast = [&](std::uint32_t index) {
      Slot& slot = Slots[index];
      btCollisionObject* object = slot.Object.get();
      if (!callback.needsCollision(object->getBroadphaseHandle())) return;
      PlaceObject(slot);
      btCollisionWorld::rayTestSingle(rayFrom, rayTo, object, object->getCollisionShape(), object->getWorldTransform(),
                                      callback);
    };
    if (FewInLayers(mask, RayCandidates)) {
      for (std::uint32_t index : RayCandidates)
        if (RayMayMeet(Boxes[index], origin, unit, length)) cast(index);
      return;
    }
    for (std::uint32_t index = 0; index < Boxes.size(); ++index)
      if (RayMayMeet(Boxes[index], origin, unit, length)) cast(index);
  }

  // Whether the ray may meet the box: false only when it passes clear of it, with room for
  // rounding and for the tolerance of Bullet's convex cast (which stops within a centimetre), so no
  // collider the ray would hit is passed over. False for a box that meets nothing.
  static bool RayMayMeet(const Bounds& box, glm::vec3 origin, glm::vec3 unit, float length) {
    constexpr float ROOM = 0.05f;
    if (!(box.Min.x <= box.Max.x)) return false;
    float near = 0.0f;
    float far = length * (1.0f + 1.0e-5f) + ROOM;
    for (int axis = 0; axis < 3; ++axis) {
      const float o = origin[axis], d = unit[axis];
      const float room = ROOM + 1.0e-5f * (std::abs(box.Min[axis]) + std::abs(box.Max[axis]) + std::abs(o));
      const float low = box.Min[axis] - room, high = box.Max[axis] + room;
      if (d == 0.0f) {
        if (o < low || o > high) return false;
        continue;
      }
      float enter = (low - o) / d, leave = (high - o) / d;
      if (enter > leave) std::swap(enter, leave);
      near = std::max(near, enter);
      far = std::min(far, leave);
      if (near > far) return false;
    }
    return true;
  }

  // Collects the slot numbers of the enabled colliders whose bounds meet the given box.
  struct CandidateCollector : btBroadphaseAabbCallback {
    std::vector<std::uint32_t>* Into = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      Into->push_back(static_cast<std::uint32_t>(object->getUserIndex()));
      return true;
    }
  };

  // Fills Touching with the ids of the colliders touching the trigger, sorted. Whether two shapes
  // touch changes only when one of them moves: a pair where neither moved since the trigger's last
  // check keeps its answer (most of a battle stands still, fighting in place, at the bomb's zones).
  void FindTouching(std::uint32_t triggerIndex) {
    Slot& trigger = Slots[triggerIndex];
    btVector3 boundsMin, boundsMax;
    trigger.CollisionShape->getAabb(trigger.Placed, boundsMin, boundsMax);
    FindCandidates(boundsMin, boundsMax);
    const OverlapShape& probe = ConvexShapeOf(trigger);
    Touching.clear();
    const bool triggerMoved = trigger.ChangedAt > trigger.CheckedAt;
    for (std::uint32_t index : Candidates) {
      if (index == triggerIndex) continue;
      Slot& other = Slots[index];
      const ColliderId id = IdOf(index);
      bool touches;
      if (!triggerMoved && other.ChangedAt <= trigger.CheckedAt)
        touches = std::binary_search(trigger.Inside.begin(), trigger.Inside.end(), id);
      else
        touches = other.Shape == ColliderShape::TriangleMesh ? MeshTouches(trigger, index, probe, boundsMin, boundsMax)
                                                             : Overlaps(probe, ConvexShapeOf(other));
      if (touches) Touching.push_back(id);
    }
    trigger.CheckedAt = ++Clock;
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
  mesh->Vertices.assign(desc.Vertices.begin(), desc.Vertices.end());
  mesh->Indices.assign(desc.Indices.begin(), desc.Indices.end());
  mesh->Array = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(mesh->Indices.size() / 3), mesh->Indices.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(mesh->Vertices.size()), &mesh->Vertices[0].x, static_cast<int>(sizeof(glm::vec3)));
  mesh->Bvh = std::make_unique<btBvhTriangleMeshShape>(mesh->Array.get(), true);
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
  if (slot->Enabled) impl.RemoveFromWorld(id.Index);
  if (slot->IsTrigger) {
    impl.TriggerSlots.erase(std::lower_bound(impl.TriggerSlots.begin(), impl.TriggerSlots.end(), id.Index));
    Impl::KeepSpare(impl.SpareInside, slot->Inside);
    Impl::KeepSpare(impl.SpareHints, slot->TriangleHints);
  }
  // The object reads the shape, and a mesh shape reads the mesh: free them in that order.
  slot->Object.reset();
  slot->CollisionShape.reset();
  slot->Mesh.reset();
  impl.Slots.Erase(id.Index);
  return true;
}

bool PhysicsWorld::IsValid(ColliderId id) const { return Pimpl->Find(id) != nullptr; }

std::size_t PhysicsWorld::ColliderCount() const { return Pimpl->Slots.LiveCount(); }

bool PhysicsWorld::SetPose(ColliderId id, const ColliderPose& pose) {
  Impl& impl = *Pimpl;
  Impl::Slot* slot = impl.Find(id);
  if (!slot) return false;
  if (!IsSoundPose(pose)) {
    if (!slot->PoseRefusalReported) {
      slot->PoseRefusalReported = true;
      std::string field;
      const std::string problem = PoseProblem(pose, field);
      ReportLine() << "physics: collider " << id.Index
                   << ": SetPose refused, keeps its last pose (reported once): field '" << field << "': " << problem;
    }
    return false;
  }
  slot->Pose = pose;
  const glm::vec3 shapeScale = ShapeScale(slot->Shape, pose.Scale);
  if (shapeScale != slot->AppliedShapeScale) {
    if (slot->Shape == ColliderShape::TriangleMesh) {
      slot->CollisionShape->setLocalScaling(ToBt(shapeScale));
    } else {
      std::unique_ptr<btCollisionShape> shape = impl.MakeShape(*slot, shapeScale);
      slot->Object->setCollisionShape(shape.get());
      slot->CollisionShape = std::move(shape);
    }
    slot->AppliedShapeScale = shapeScale;
  }
  slot->Placed = impl.TransformOf(*slot);
  slot->ObjectBehind = true;
  slot->ChangedAt = ++impl.Clock;
  if (slot->Enabled && !slot->AabbDirty) {
    slot->AabbDirty = true;
    impl.DirtySlots.push_back(id.Index);
  }
  return true;
}

bool PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
  Impl& impl = *Pimpl;
  Impl::Slot* slot = impl.Find(id);
  if (!slot) return false;
  if (slot->Enabled == enabled) return true;
  if (enabled) {
    slot->Enabled = true;
    impl.AddToWorld(id.Index);
  } else {
    impl.QueueExits(id.Index);
    impl.RemoveFromWorld(id.Index);
    slot->Enabled = false;
  }
  return true;
}

bool PhysicsWorld::SetLayer(ColliderId id, int layer) {
  Impl& impl = *Pimpl;
  Impl::Slot* slot = impl.Find(id);
  if (!slot || layer < 0 || layer >= LAYER_COUNT) return false;
  if (slot->Enabled) {
    std::erase(impl.InLayer[static_cast<std::size_t>(slot->Layer)], id.Index);
    impl.InLayer[static_cast<std::size_t>(layer)].push_back(id.Index);
    slot->Object->getBroadphaseHandle()->m_collisionFilterGroup = static_cast<int>(LayerBit(layer));
  }
  slot->Layer = layer;
  return true;
}

std::optional<ColliderPose> PhysicsWorld::Pose(ColliderId id) const {
  const Impl::Slot* slot = Pimpl->Find(id);
  if (!slot) return std::nullopt;
  return slot->Pose;
}

std::optional<int> PhysicsWorld::Layer(ColliderId id) const {
  const Impl::Slot* slot = Pimpl->Find(id);
  if (!slot) return std::nullopt;
  return slot->Layer;
}

std::optional<bool> PhysicsWorld::IsEnabled(ColliderId id) const {
  const Impl::Slot* slot = Pimpl->Find(id);
  if (!slot) return std::nullopt;
  return slot->Enabled;
}

std::optional<RayHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                            LayerMask layerMask, TriggerInteraction triggers) const {
  Impl& impl = *Pimpl;
  const std::optional<glm::vec3> unit = Impl::UnitDirection(direction);
  if (!unit) return std::nullopt;
  const std::optional<float> length = impl.RayLength(origin, maxDistance, layerMask);
  if (!length) return std::nullopt;

  Impl::RayCollector callback(impl, origin, *unit, *length, layerMask, triggers, false);
  impl.CastRay(origin, *unit, *length, layerMask, callback);
  if (!callback.HasBest) return std::nullopt;
  return impl.MakeHit(callback.Best, origin, *unit, *length);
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
  impl.CastRay(origin, *unit, *length, layerMask, callback);

  for (const RawRayHit& raw : callback.Hits) hits.push_back(impl.MakeHit(raw, origin, *unit, *length));
  // Closest first, then one hit per collider: the first of each collider's hits.
  std::stable_sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) {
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
  // The triggers' candidates come from Bullet's tree in a world this big (FindCandidates).
  if (impl.InWorldCount > DIRECT_TRIGGER_LIMIT) impl.CatchUpTree();
  for (std::uint32_t triggerIndex : impl.TriggerSlots) {
    Impl::Slot& trigger = impl.Slots[triggerIndex];
    if (!trigger.Enabled) continue;
    impl.FindTouching(triggerIndex);
    const std::vector<ColliderId>& now = impl.Touching;

    // Both lists are sorted: one walk down each finds those only in the first.
    const ColliderId triggerId = impl.IdOf(triggerIndex);
    const auto queueMissing = [&](TriggerEventType type, const std::vector<ColliderId>& from,
                                  const std::vector<ColliderId>& in) {
      auto other = in.begin();
      for (ColliderId id : from) {
        while (other != in.end() && *other < id) ++other;
        if (other == in.end() || *other != id)
          impl.Events.push_back({type, triggerId, id, trigger.User, impl.Slots[id.Index].User});
      }
    };
    queueMissing(TriggerEventType::Exit, trigger.Inside, now);
    queueMissing(TriggerEventType::Enter, now, trigger.Inside);
    // assign() would grow the list to the exact count, again at every new most. A list gets
    // TRIGGER_ROOM, and a zone that outgrows it room for everything in the world (twice what it
    // holds at least): a zone filling up in the middle of a battle grows its list once.
    if (now.size() > trigger.Inside.capacity())
      trigger.Inside.reserve(now.size() <= TRIGGER_ROOM ? TRIGGER_ROOM : std::max(2 * now.size(), impl.InWorldCount));
    trigger.Inside.assign(now.begin(), now.end());
  }
}

std::span<const TriggerEvent> PhysicsWorld::TriggerEvents() const { return Pimpl->Events; }

void PhysicsWorld::ClearTriggerEvents() { Pimpl->Events.clear(); }

std::vector<TriggerEvent> PhysicsWorld::TakeTriggerEvents() {
  std::vector<TriggerEvent> events;
  events.swap(Pimpl->Events);
  return events;
}

void PhysicsWorld::TakeTriggerEvents(std::vector<TriggerEvent>& into) {
  into.insert(into.end(), Pimpl->Events.begin(), Pimpl->Events.end());
  Pimpl->Events.clear();
}

}  // namespace engine
