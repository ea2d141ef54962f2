#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along the object's local y axis: `height` tip to tip (below 2 * radius it is a sphere).
// The larger of the x and z scale scales the radius, the y scale the height.
class CapsuleCollider : public Collider {
 public:
  float Radius = 0.5f;
  float Height = 2.0f;

  template <class V>
  void Fields(V& v) {
    Collider::Fields(v);
    v("radius", Radius);
    v("height", Height);
  }

 protected:
  ShapeFields Shape() const override {
    ShapeFields s = BaseShape(ColliderShape::Capsule);
    s.Radius = Radius;
    s.Height = Height;
    return s;
  }
  bool HasShape(const ShapeFields& s) const override {
    return HasBaseShape(s, ColliderShape::Capsule) && s.Radius == Radius && s.Height == Height;
  }
};

}  // namespace engine
