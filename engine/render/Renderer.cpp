#include "engine/render/Renderer.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

MeshData Transformed(MeshData mesh, const glm::mat4& m) {
  for (glm::vec3& p : mesh.Positions) p = glm::vec3(m * glm::vec4(p, 1.0f));
  return mesh;
}

struct BuiltIn {
  std::string_view name;
  MeshData mesh;
};

// The builder's shapes brought to the sizes a mesh renderer gives them: a cylinder two units tall
// like the capsule, a quad standing upright facing -z, a plane ten units square.
const std::vector<BuiltIn>& BuiltIns() {
  static const std::vector<BuiltIn> shapes = [] {
    const glm::mat4 tall = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 2.0f, 1.0f));
    const glm::mat4 upright = glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    std::vector<BuiltIn> list;
    list.push_back({"Cube", MeshBuilder::Box()});
    list.push_back({"Sphere", MeshBuilder::Sphere()});
    list.push_back({"Cylinder", Transformed(MeshBuilder::Cylinder(), tall)});
    list.push_back({"Capsule", MeshBuilder::Capsule()});
    list.push_back({"Cone", MeshBuilder::Cone()});
    list.push_back({"Quad", Transformed(MeshBuilder::Quad(), upright)});
    list.push_back({"Plane", MeshBuilder::Plane(10.0f, 10.0f)});
    list.push_back({"Disc", MeshBuilder::Disc()});
    list.push_back({"Ring", MeshBuilder::Primitive(PrimitiveKind::Ring)});
    return list;
  }();
  return shapes;
}

}  // namespace

const MeshData* MeshRenderer::BuiltInMesh(std::string_view name) {
  for (const BuiltIn& shape : BuiltIns())
    if (shape.name == name) return &shape.mesh;
  return nullptr;
}

Bounds Renderer::TransformBounds(const Bounds& local) const {
  const glm::mat4& m = transform().LocalToWorldMatrix();
  const glm::vec3 c = glm::vec3(m * glm::vec4(local.center, 1.0f));
  glm::vec3 e(0.0f);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) e[i] += std::abs(m[j][i]) * local.extents[j];
  return {c, e};
}

void MeshRenderer::OnEnable() { Engine::Current().Service<RenderSystem>().Add(*this); }

void MeshRenderer::OnDisable() {
  if (auto* system = Engine::Current().FindService<RenderSystem>()) system->Remove(*this);
}

Bounds MeshRenderer::LocalBounds() const {
  if (mesh == "Plane") return {{0, 0, 0}, {5, 0, 5}};
  if (mesh == "Quad") return {{0, 0, 0}, {0.5f, 0.5f, 0}};
  if (mesh == "Disc" || mesh == "Ring") return {{0, 0, 0}, {0.5f, 0, 0.5f}};
  if (mesh == "Capsule") return {{0, 0, 0}, {0.5f, 1.0f, 0.5f}};
  if (mesh == "Cylinder") return {{0, 0, 0}, {0.5f, 1.0f, 0.5f}};
  return {{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
}

}  // namespace engine
