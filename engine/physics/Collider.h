#pragma once
// Colliders as components. A collider gives its scene object a shape for ray casts and trigger
// volumes. It joins the physics world while it is enabled and its object is active in a running
// scene, and leaves when either stops (disable, deactivate, destroy, scene unload). Its world pose
// follows its Transform (position, rotation, lossy scale) and its layer is its object's layer.
//
// When things happen: a collider that becomes enabled joins at the next physics step or ray cast,
// whichever comes first, with its fields as they are then (so fields set just after AddComponent
// count). Poses and layers are copied in every physics step and before every ray cast. A change of
// the shape fields (isTrigger, center, size, radius, height, mesh) of a collider in the world is
// seen at the next physics step, which rebuilds it: what touches it hears it leave and enter again.
// Leaving is at once, with the exits dispatched while the object is alive (see PhysicsSystem.h).
#include <cstdint>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/physics/ColliderDesc.h"

namespace engine {

class Collider : public Behaviour {
 public:
  // A trigger reports what touches it (OnTriggerEnter / OnTriggerExit) and ray casts ignore it
  // unless they ask for triggers.
  bool IsTrigger = false;
  glm::vec3 Center{0.0f};  // offset of the shape in the object's own space

  template <class V>
  void Fields(V& v) {
    v("isTrigger", IsTrigger);
    v("center", Center);
  }

  // Whether the collider is in the physics world now. False while disabled or inactive, before it
  // has joined, and when its shape or pose was refused (reported on stderr with the object's name;
  // it tries again when it is next enabled).
  bool InWorld() const { return Id.Generation != 0; }

  void OnEnable() override;
  void OnDisable() override;
  ~Collider() override;

 protected:
  // The shape as the component's fields give it now; each kind fills what it uses.
  struct ShapeFields {
    ColliderShape Kind = ColliderShape::Box;
    glm::vec3 Center{0.0f};
    bool IsTrigger = false;
    glm::vec3 Size{1.0f};  // box: full edge lengths
    float Radius = 0.5f;   // sphere, capsule
    float Height = 2.0f;   // capsule
    std::string Mesh;      // triangle mesh: a built-in mesh name
    friend bool operator==(const ShapeFields&, const ShapeFields&) = default;
  };
  virtual ShapeFields Shape() const = 0;
  // Whether Shape() would give `applied`, which an earlier Shape() of this collider gave. Asked of
  // every collider every step: a kind compares the fields it uses, without making a ShapeFields.
  virtual bool HasShape(const ShapeFields& applied) const { return Shape() == applied; }
  ShapeFields BaseShape(ColliderShape kind) const {
    ShapeFields s;
    s.Kind = kind;
    s.Center = Center;
    s.IsTrigger = IsTrigger;
    return s;
  }
  bool HasBaseShape(const ShapeFields& s, ColliderShape kind) const {
    return s.Kind == kind && s.Center == Center && s.IsTrigger == IsTrigger;
  }

 private:
  friend class PhysicsSystem;
  ColliderId Id;
  bool Joining = false;  // enabled, waiting for the next sync to join
  bool JoinedOnce = false;
  std::uint32_t SystemIndex = UINT32_MAX;  // place in the physics system's list
  ShapeFields Applied;                     // the shape the world holds
  const Transform* SyncedTransform = nullptr;
  std::uint64_t SyncedStamp = 0;  // Transform::ChangeCount() when the pose was read
  glm::mat4 SyncedMatrix{1.0f};   // the world matrix the world last saw
  int SyncedLayer = 0;
};

}  // namespace engine
