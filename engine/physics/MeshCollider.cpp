/*
 * Supplies a mesh collider's shape by mesh name, and adds its triangles to the navigation geometry
 * when it is marked walkable.
 */
#include "engine/physics/MeshCollider.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/geometry/MeshBuilder.h"
#include "engine/geometry/MeshSource.h"
#include "engine/nav/NavSceneGeometry.h"

namespace engine {

Collider::ShapeFields MeshCollider::Shape() const {
  ShapeFields s = BaseShape(ColliderShape::TriangleMesh);
  // Triangle meshes are never triggers, so the flag copied by BaseShape is cleared.
  s.IsTrigger = false;
  s.Mesh = Mesh;
  if (s.Mesh.empty())
    if (const auto* shown = GetComponent<MeshSource>()) s.Mesh = shown->MeshName();
  return s;
}

void MeshCollider::CollectNavGeometry(NavGeometry& into, std::uint8_t area) const {
  if (!NavWalkable || Mesh.empty()) return;
  const MeshData* shape = MeshBuilder::BuiltIn(Mesh);
  if (!shape) return;
  // Center is applied before the object's matrix, so the offset turns and scales with the object.
  const glm::mat4 localToWorld = glm::translate(transform().LocalToWorldMatrix(), Center);
  NavSceneGeometry::AddMesh(*shape, localToWorld, area, into);
}

}  // namespace engine
