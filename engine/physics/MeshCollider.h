#pragma once
#include <string>

#include "engine/nav/NavGeometrySource.h"
#include "engine/physics/Collider.h"

namespace engine {

// Static ground made of triangles: the built-in mesh named by `mesh` ("Plane", "Cube", ... as a
// MeshRenderer names them), or, when `mesh` is empty, the mesh of the MeshRenderer on the same
// object. Never a trigger: content cannot set isTrigger on it, and code that sets it is ignored.
// Rays meet both faces of its triangles. Marked `navWalkable`, it is also ground for the navigation
// surface above it (when it names its own mesh; a renderer's mesh is gathered with the renderer).
class MeshCollider : public Collider, public NavGeometrySource {
 public:
  std::string Mesh;
  bool NavWalkable = false;

  template <class V>
  void Fields(V& v) {
    v("center", Center);
    v("mesh", Mesh);
    v("navWalkable", NavWalkable);
  }

  void CollectNavGeometry(NavGeometry& into, std::uint8_t area) const override;

 protected:
  ShapeFields Shape() const override;
};

}  // namespace engine
