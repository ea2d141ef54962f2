#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along the object's local y axis: `height` tip to tip (below 2 * radius it is a sphere).
// The larger of the x and z scale scales the radius, the y scale the height.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;

  template <class V>
  void Fields(V& v) {
    Collider::Fields(v);
    v("radius", radius);
    v("height", height);
  }

 protected:
  ShapeFields Shape() const override {
    ShapeFields s = BaseShape(ColliderShape::Capsule);
    s.radius = radius;
    s.height = height;
    return s;
  }
};

}  // namespace engine
