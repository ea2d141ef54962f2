#pragma once
#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (full edge lengths) around `center`, scaled by the transform on all three axes.
class BoxCollider : public Collider {
 public:
  glm::vec3 Size{1.0f};

  template <class V>
  void Fields(V& v) {
    Collider::Fields(v);
    v("size", Size);
  }

 protected:
  ShapeFields Shape() const override {
    ShapeFields s = BaseShape(ColliderShape::Box);
    s.Size = Size;
    return s;
  }
  bool HasShape(const ShapeFields& s) const override { return HasBaseShape(s, ColliderShape::Box) && s.Size == Size; }
};

}  // namespace engine
