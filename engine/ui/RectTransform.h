#pragma once
#include <glm/glm.hpp>

#include "engine/core/Transform.h"

namespace engine {

// The transform of a user-interface element: a rectangle placed by anchors inside its parent's
// rectangle. The local position is the pivot's offset from the anchor reference point (the point
// between the anchors, weighted by the pivot), so an element anchored at its parent's centre with a
// centred pivot has its local position relative to the parent's centre. Units are canvas units; the
// canvas maps them to the screen (or, for a world-space canvas, into the world).
class RectTransform final : public Transform {
 public:
  glm::vec2 AnchorMin{0.5f, 0.5f};
  glm::vec2 AnchorMax{0.5f, 0.5f};
  glm::vec2 Pivot{0.5f, 0.5f};
  glm::vec2 SizeDelta{100.0f, 100.0f};

  template <class V>
  void Fields(V& v) {
    v("anchorMin", AnchorMin);
    v("anchorMax", AnchorMax);
    v("pivot", Pivot);
    v("sizeDelta", SizeDelta);
  }

  // `t` as a rectangle transform, or null (also for null): what a dynamic_cast answers, at a
  // fraction of its cost, for sizes and offsets that ask up the whole chain of parents.
  static const RectTransform* Of(const Transform* t);

  // Width and height of the rectangle.
  glm::vec2 Size() const;
  // The rectangle in its own local space (origin at the pivot): x, y of the lower-left corner,
  // width, height.
  glm::vec4 LocalRect() const;
  // The four corners in world space, lower-left first, counter-clockwise.
  void WorldCorners(glm::vec3 out[4]) const;
  void SetSizeDelta(glm::vec2 size);
  // Anchors, pivot and size changed from code: positions below must be recomputed.
  void LayoutChanged() { Moved(); }

 protected:
  glm::vec3 ParentSpaceOffset() const override;
};

}  // namespace engine
