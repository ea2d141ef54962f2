#pragma once
#include <string>

#include "engine/physics/Collider.h"

namespace engine {

// Static ground made of triangles: the built-in mesh named by `mesh` ("Plane", "Cube", ... as a
// MeshRenderer names them), or, when `mesh` is empty, the mesh of the MeshRenderer on the same
// object. Never a trigger: content cannot set isTrigger on it, and code that sets it is ignored.
// Rays meet both faces of its triangles.
class MeshCollider : public Collider {
 public:
  std::string mesh;

  template <class V>
  void Fields(V& v) {
    v("center", center);
    v("mesh", mesh);
  }

 protected:
  ShapeFields Shape() const override;
};

}  // namespace engine
