/*
 * Enters mesh renderers in the RenderSystem while they are enabled, and gives the boxes around
 * built-in shapes.
 */
#include "engine/render/Renderer.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/geometry/MeshBuilder.h"
#include "engine/render/RenderSystem.h"

namespace engine {

const MeshData* MeshRenderer::BuiltInMesh(std::string_view name) { return MeshBuilder::BuiltIn(name); }

// Taking absolute values keeps the box axis-aligned and large enough under rotation: half extents
// of 0.5 turned 45 degrees about y become about 0.707 in x and z.
Bounds Renderer::TransformBounds(const Bounds& local) const {
  const glm::mat4& m = transform().LocalToWorldMatrix();
  const glm::vec3 c = glm::vec3(m * glm::vec4(local.Center, 1.0f));
  glm::vec3 e(0.0f);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) e[i] += std::abs(m[j][i]) * local.Extents[j];
  return {c, e};
}

void MeshRenderer::OnEnable() { World::Current().Service<RenderSystem>().Add(*this); }

void MeshRenderer::OnDisable() {
  // The system can be absent here, and then there is no list to leave.
  if (auto* system = World::Current().FindService<RenderSystem>()) system->Remove(*this);
}

Bounds MeshRenderer::LocalBounds() const {
  if (Mesh == "Plane") return {{0, 0, 0}, {5, 0, 5}};
  if (Mesh == "Quad") return {{0, 0, 0}, {0.5f, 0.5f, 0}};
  if (Mesh == "Disc" || Mesh == "Ring") return {{0, 0, 0}, {0.5f, 0, 0.5f}};
  if (Mesh == "Capsule") return {{0, 0, 0}, {0.5f, 1.0f, 0.5f}};
  if (Mesh == "Cylinder") return {{0, 0, 0}, {0.5f, 1.0f, 0.5f}};
  // Half sizes, shared by the cube, sphere, cone and unknown names.
  return {{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
}

}  // namespace engine
