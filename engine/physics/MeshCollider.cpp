#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine {

Collider::ShapeFields MeshCollider::Shape() const {
  ShapeFields s = BaseShape(ColliderShape::TriangleMesh);
  s.isTrigger = false;
  s.mesh = mesh;
  if (s.mesh.empty())
    if (const auto* renderer = GetComponent<MeshRenderer>()) s.mesh = renderer->mesh;
  return s;
}

}  // namespace engine
