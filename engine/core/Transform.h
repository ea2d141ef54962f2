#pragma once
#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/SameBits.h"
#include "engine/core/Component.h"

namespace engine {

// Position, rotation and scale of a scene object, relative to its parent (or to the world for a root).
// Axes: y is up and a transform's forward is its local +z, as a game designer expects of a 3D engine.
// Rotations in content files and Euler accessors are degrees, applied as z, then x, then y.
//
// The world matrix is cached: changing a transform marks it and its descendants stale. A stale
// transform always has stale descendants, so marking stops at the first stale node, and does not
// go down to children that have all stayed stale since the last marking.
class Transform : public Component {
 public:
  Transform() = default;

  glm::vec3 LocalPosition() const { return PositionInParent; }
  void SetLocalPosition(glm::vec3 p);
  glm::quat LocalRotation() const { return RotationInParent; }
  // Inline, as SetRotation: hundreds of turns a frame, and a quaternion handed to a call arrives in
  // two halves that the body read back as one, which the processor cannot take from its stores.
  void SetLocalRotation(glm::quat q) {
    const glm::quat n = glm::normalize(q);
    if (SameBits(n, RotationInParent)) return;
    RotationInParent = n;
    Turned();
  }
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(glm::vec3 degrees);
  glm::vec3 LocalScale() const { return ScaleInParent; }
  void SetLocalScale(glm::vec3 s);

  // Its own turn or scaling leaves it where it was: the position is read without working out the
  // rest of the world matrix again.
  glm::vec3 Position() const {
    if (!PositionFresh) ComputeWorld();
    return glm::vec3(World[3]);
  }
  void SetPosition(glm::vec3 worldPosition);
  glm::quat Rotation() const {
    LocalToWorldMatrix();
    return WorldRotation;
  }
  void SetRotation(glm::quat worldRotation) {
    SetLocalRotation(ParentTransform ? glm::inverse(ParentTransform->Rotation()) * worldRotation : worldRotation);
  }
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(glm::vec3 degrees);
  glm::vec3 LossyScale() const;
  void SetPositionAndRotation(glm::vec3 p, glm::quat q);

  // Worked out again only after a change; asked for many times a frame, so the check is inline.
  const glm::mat4& LocalToWorldMatrix() const {
    if (WorldStale) ComputeWorld();
    return World;
  }
  // Asks for the memory that Position() reads, ahead of a walk over many transforms.
  void PrefetchPosition() const { __builtin_prefetch(&World[3]); }
  const glm::mat4& WorldToLocalMatrix() const;
  glm::vec3 TransformPoint(glm::vec3 localPoint) const;
  glm::vec3 InverseTransformPoint(glm::vec3 worldPoint) const;
  glm::vec3 TransformDirection(glm::vec3 localDirection) const;

  glm::vec3 Forward() const;
  glm::vec3 Right() const;
  glm::vec3 Up() const;

  // Turns the transform so that its forward points at worldPoint (nothing happens when the point is
  // the transform's own position).
  void LookAt(glm::vec3 worldPoint, glm::vec3 worldUp = {0, 1, 0});

  Transform* Parent() const { return ParentTransform; }
  // Moves this object under newParent (null: to the roots of its scene). With worldPositionStays the
  // world placement is kept; otherwise the local values are kept.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  size_t ChildCount() const;
  Transform* GetChild(size_t index) const;
  bool IsChildOf(const Transform& other) const;

  // Counts changes of placement of every transform (position, rotation, scale, parent), from any
  // engine. Caches of world poses compare it with the count they last saw and skip their check
  // when nothing has moved since.
  static uint64_t ChangeCount();
  // The ChangeCount() at which this transform's world placement last changed after being computed.
  // When it is not above the count seen while reading LocalToWorldMatrix(), the world placement
  // is the one read.
  uint64_t ChangeStamp() const { return Stamp; }

  // Euler angles (degrees) of a rotation in the engine's order, each in [0, 360).
  static glm::vec3 ToEuler(glm::quat q);
  static glm::quat FromEuler(glm::vec3 degrees);

 protected:
  // Offset of the local origin inside the parent's space, added before PositionInParent. Plain
  // transforms have none; rectangle transforms place themselves by anchors in their parent's rect.
  virtual glm::vec3 ParentSpaceOffset() const { return {}; }
  void MarkWorldStale();
  // The world placement of this transform and all below it changed, whether or not its own
  // values did (a rectangle's anchors or size, which the setters do not see).
  void Moved();
  // Its own rotation or scale changed: the world placement of it and all below it, but not its
  // own world position.
  void Turned();

 private:
  friend class GameObject;
  friend class Scene;
  void ComputeWorld() const;
  glm::vec3 PositionInParent{0.0f};
  glm::quat RotationInParent{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 ScaleInParent{1.0f};
  Transform* ParentTransform = nullptr;
  mutable glm::mat4 World{1.0f};
  // Beside the world matrix's last column: Position() reads them together.
  mutable bool WorldStale = true;
  // The world matrix's last column is this transform's world position as it stands now: set with
  // the matrix, kept through a change of its own rotation or scale, cleared by any other change.
  mutable bool PositionFresh = false;
  mutable bool InverseStale = true;
  // Every child is stale (none has computed its world matrix since this one last marked them).
  mutable bool ChildrenStale = true;
  // The world rotation, made with `world` from the parent's: units ask for it many times a frame.
  mutable glm::quat WorldRotation{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::mat4 InverseWorld{1.0f};  // of `world`, once asked for: a parent's, for every move of a child
  uint64_t Stamp = 0;
};

}  // namespace engine
