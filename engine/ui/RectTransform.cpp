/*
 * Works out a rectangle's size and anchor offset from its parent's rectangle. Size climbs until a
 * parent is not a RectTransform and caches nothing, so each call repeats the climb. LocalRect and
 * WorldCorners build on it.
 */
#include "engine/ui/RectTransform.h"

#include <typeinfo>

namespace engine {

const RectTransform* RectTransform::Of(const Transform* t) {
  // The class is final, so its exact type tells.
  return t && typeid(*t) == typeid(RectTransform) ? static_cast<const RectTransform*>(t) : nullptr;
}

glm::vec2 RectTransform::Size() const {
  const RectTransform* p = Of(Parent());
  if (!p) return SizeDelta;
  // Anchors 0 and 1 in a parent 1080 wide, with a SizeDelta of -40, give 1040.
  return p->Size() * (AnchorMax - AnchorMin) + SizeDelta;
}

glm::vec4 RectTransform::LocalRect() const {
  const glm::vec2 s = Size();
  return {-Pivot.x * s.x, -Pivot.y * s.y, s.x, s.y};
}

void RectTransform::WorldCorners(glm::vec3 out[4]) const {
  const glm::vec4 r = LocalRect();
  const glm::mat4& m = LocalToWorldMatrix();
  out[0] = glm::vec3(m * glm::vec4(r.x, r.y, 0, 1));
  out[1] = glm::vec3(m * glm::vec4(r.x + r.z, r.y, 0, 1));
  out[2] = glm::vec3(m * glm::vec4(r.x + r.z, r.y + r.w, 0, 1));
  out[3] = glm::vec3(m * glm::vec4(r.x, r.y + r.w, 0, 1));
}

void RectTransform::SetSizeDelta(glm::vec2 size) {
  SizeDelta = size;
  LayoutChanged();
}

glm::vec3 RectTransform::ParentSpaceOffset() const {
  const RectTransform* p = Of(Parent());
  if (!p) return {};
  const glm::vec2 ps = p->Size();
  const glm::vec2 reference = AnchorMin + (AnchorMax - AnchorMin) * Pivot;
  // Anchored at 0 in a parent 1080 wide with pivot 0.5, x is -540.
  return glm::vec3((reference - p->Pivot) * ps, 0.0f);
}

}  // namespace engine
