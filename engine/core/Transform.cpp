#include "engine/core/Transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <typeinfo>

#include "engine/base/SameBits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
uint64_t changeCount = 0;

// a * b for two placements (last row 0, 0, 0, 1): b's zeros in its last row leave out a's
// translation column from the first three columns.
glm::mat4 AffineProduct(const glm::mat4& a, const glm::mat4& b) {
  glm::mat4 m;
  for (int c = 0; c < 3; ++c) m[c] = a[0] * b[c][0] + a[1] * b[c][1] + a[2] * b[c][2];
  m[3] = a[0] * b[3][0] + a[1] * b[3][1] + a[2] * b[3][2] + a[3];
  return m;
}
}  // namespace

uint64_t Transform::ChangeCount() { return changeCount; }

void Transform::MarkWorldStale() {
  ++changeCount;
  PositionFresh = false;
  // A stale transform has not been read since it changed, so its stamp already says so.
  if (WorldStale) return;
  WorldStale = true;
  Stamp = changeCount;
  // Children left stale since the last walk are not visited again: a unit moved every frame
  // would otherwise touch each of its children, read by nothing in between, every frame.
  if (ChildrenStale) return;
  ChildrenStale = true;
  if (GameObject* g = gameObject())
    for (const auto& child : g->Children) child->transform().MarkWorldStale();
}

void Transform::Moved() {
  WorldStale = false;  // force the walk: a clean node may have clean children
  MarkWorldStale();
}

void Transform::Turned() {
  // The world position is the parent's placement of the local position alone (the last column
  // of parent * local does not read local's rotation or scale), so it stays as computed, to the bit.
  // A rectangle's also follows its own anchors and pivot, set as plain fields: it is worked out again.
  const bool positionFresh = PositionFresh && typeid(*this) == typeid(Transform);
  Moved();
  PositionFresh = positionFresh;
}

// Setting a value a transform already holds, to the bit, changes nothing: its world placement and
// its children's stay as they are, computed or not, and nothing that watches for moves is woken.
// Agents standing still and canvases already turned set theirs every frame.
void Transform::SetLocalPosition(glm::vec3 p) {
  if (SameBits(p, PositionInParent)) return;
  PositionInParent = p;
  Moved();
}

void Transform::SetLocalScale(glm::vec3 s) {
  if (SameBits(s, ScaleInParent)) return;
  ScaleInParent = s;
  Turned();
}

glm::vec3 Transform::LocalEulerAngles() const { return ToEuler(RotationInParent); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(FromEuler(degrees)); }

void Transform::ComputeWorld() const {
  // Translation times rotation times scale, written out: the rotation's columns scaled, the
  // position beside them. The products with the identity's zeros and ones are left out.
  const glm::mat3 r = glm::mat3_cast(RotationInParent);
  const glm::vec3 t = ParentSpaceOffset() + PositionInParent;
  const glm::mat4 local(glm::vec4(r[0] * ScaleInParent.x, 0.0f), glm::vec4(r[1] * ScaleInParent.y, 0.0f),
                        glm::vec4(r[2] * ScaleInParent.z, 0.0f), glm::vec4(t, 1.0f));
  World = ParentTransform ? AffineProduct(ParentTransform->LocalToWorldMatrix(), local) : local;
  WorldRotation = ParentTransform ? ParentTransform->WorldRotation * RotationInParent : RotationInParent;
  WorldStale = false;
  PositionFresh = true;
  InverseStale = true;
  if (ParentTransform) ParentTransform->ChildrenStale = false;
}

const glm::mat4& Transform::WorldToLocalMatrix() const {
  const glm::mat4& m = LocalToWorldMatrix();
  if (InverseStale) {
    InverseWorld = glm::inverse(m);
    InverseStale = false;
  }
  return InverseWorld;
}

void Transform::SetPosition(glm::vec3 worldPosition) {
  glm::vec3 local = worldPosition;
  if (ParentTransform) local = glm::vec3(ParentTransform->WorldToLocalMatrix() * glm::vec4(worldPosition, 1.0f));
  SetLocalPosition(local - ParentSpaceOffset());
}

void Transform::SetPositionAndRotation(glm::vec3 p, glm::quat q) {
  SetRotation(q);
  SetPosition(p);
}

glm::vec3 Transform::EulerAngles() const { return ToEuler(Rotation()); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(FromEuler(degrees)); }

glm::vec3 Transform::LossyScale() const {
  return ParentTransform ? ParentTransform->LossyScale() * ScaleInParent : ScaleInParent;
}

glm::vec3 Transform::TransformPoint(glm::vec3 p) const { return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.0f)); }
glm::vec3 Transform::InverseTransformPoint(glm::vec3 p) const {
  return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(glm::vec3 d) const { return Rotation() * d; }

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void Transform::LookAt(glm::vec3 worldPoint, glm::vec3 worldUp) {
  glm::vec3 f = worldPoint - Position();
  const float len = glm::length(f);
  // Written with ! so that a NaN length returns here too.
  if (!(len > 1e-6f)) return;
  f /= len;
  glm::vec3 r = glm::cross(worldUp, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);  // looking straight up or down
  r = glm::normalize(r);
  const glm::vec3 u = glm::cross(f, r);
  SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* self = gameObject();
  if (!self || newParent == ParentTransform) return;
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;  // no cycles
  const glm::vec3 p = Position();
  const glm::quat q = Rotation();
  const glm::vec3 s = LossyScale();

  std::unique_ptr<GameObject> owned;
  Scene* fromScene = self->scene();
  if (ParentTransform) {
    auto& siblings = ParentTransform->gameObject()->Children;
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
      if (it->get() == self) {
        owned = std::move(*it);
        siblings.erase(it);
        ParentTransform->gameObject()->StructureChanged();
        break;
      }
  } else if (fromScene) {
    owned = fromScene->TakeRoot(*self);
  }
  if (!owned) return;  // a template root has no owner to move it from

  ParentTransform = newParent;
  if (newParent) {
    GameObject* p2 = newParent->gameObject();
    p2->Children.push_back(std::move(owned));
    p2->StructureChanged();
    self->SetSceneRecursive(p2->scene());
  } else if (fromScene) {
    fromScene->AddRoot(std::move(owned));
  }
  if (worldPositionStays) {
    SetRotation(q);
    SetPosition(p);
    const glm::vec3 ps = newParent ? newParent->LossyScale() : glm::vec3(1.0f);
    SetLocalScale(glm::vec3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z));
  }
  // A new parent moves the world placement even where the local values came out the same.
  Moved();
  self->RefreshHierarchyActive(newParent ? newParent->gameObject()->activeInHierarchy() : true);
}

size_t Transform::ChildCount() const { return gameObject() ? gameObject()->ChildCount() : 0; }

Transform* Transform::GetChild(size_t index) const {
  GameObject* child = gameObject() ? gameObject()->Child(index) : nullptr;
  return child ? &child->transform() : nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->ParentTransform)
    if (t == &other) return true;
  return false;
}

glm::quat Transform::FromEuler(glm::vec3 d) {
  const glm::vec3 r = glm::radians(d);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::ToEuler(glm::quat q) {
  // Inverse of FromEuler (y * x * z): with M = Ry Rx Rz, M[row 1][col 2] = -sin(x).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // Rounding can push the value just past 1, where asin gives NaN.
  const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx), y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // gimbal lock: fold z into y
    // With x at 90 only y - z can be recovered, so (90, 50, 20) reads back as about (90, 30, 0).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  auto wrap = [](float deg) {
    // fmod keeps the sign, so -30 becomes 330. A tiny negative such as -1e-6 rounds to 360 when
    // 360 is added, and the last test turns that into 0.
    deg = std::fmod(deg, 360.0f);
    if (deg < 0) deg += 360.0f;
    if (deg >= 360.0f) deg -= 360.0f;
    return deg;
  };
  return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

}  // namespace engine
