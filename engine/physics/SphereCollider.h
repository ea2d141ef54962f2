#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere of `radius` around `center`; the largest axis of the transform's scale scales it.
class SphereCollider : public Collider {
 public:
  float Radius = 0.5f;

  template <class V>
  void Fields(V& v) {
    Collider::Fields(v);
    v("radius", Radius);
  }

 protected:
  ShapeFields Shape() const override {
    ShapeFields s = BaseShape(ColliderShape::Sphere);
    s.Radius = Radius;
    return s;
  }
  bool HasShape(const ShapeFields& s) const override {
    return HasBaseShape(s, ColliderShape::Sphere) && s.Radius == Radius;
  }
};

}  // namespace engine
