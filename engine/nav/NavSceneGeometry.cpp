/*
 * Collects the walkable triangles under a scene object: the built-in meshes of renderers first,
 * then whatever the geometry sources add themselves. Both passes skip components that are switched
 * off or about to be destroyed.
 */
#include "engine/nav/NavSceneGeometry.h"

#include "engine/base/Report.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPath.h"
#include "engine/geometry/MeshBuilder.h"
#include "engine/geometry/MeshSource.h"
#include "engine/nav/NavGeometrySource.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Switched off, or on an object destroyed this frame (still there until the frame ends).
bool IsLeftOut(const Component& component) {
  // A component that is not a Behaviour has no enabled flag, so only a pending destroy leaves it
  // out.
  const auto* behaviour = dynamic_cast<const Behaviour*>(&component);
  return (behaviour && !behaviour->enabled()) || component.gameObject()->IsDestroyPending();
}

}  // namespace

const MeshData* NavSceneGeometry::BuiltInMesh(std::string_view name) { return MeshBuilder::BuiltIn(name); }

bool NavSceneGeometry::AddMesh(const MeshData& mesh, const glm::mat4& localToWorld, std::uint8_t area,
                               NavGeometry& into) {
  std::vector<glm::vec3> world;
  world.reserve(mesh.Positions.size());
  for (const glm::vec3& p : mesh.Positions) world.emplace_back(localToWorld * glm::vec4(p, 1.0f));
  // A determinant of zero (an object flattened by its scale) counts as not mirrored.
  if (glm::determinant(glm::mat3(localToWorld)) >= 0.0f) return into.AddTriangles(world, mesh.Indices, area);
  std::vector<std::uint32_t> flipped = mesh.Indices;
  // Swapping two corners turns the normal over: 0, 1, 2 becomes 0, 2, 1. The work is done on a
  // copy, since the mesh is shared.
  for (std::size_t i = 0; i + 2 < flipped.size(); i += 3) std::swap(flipped[i + 1], flipped[i + 2]);
  return into.AddTriangles(world, flipped, area);
}

void NavSceneGeometry::GatherWalkable(const GameObject& root, std::uint8_t area, NavGeometry& into) {
  for (const MeshSource* shown : root.GetComponentsInChildren<MeshSource>()) {
    const auto* renderer = dynamic_cast<const Component*>(shown);
    if (!renderer || IsLeftOut(*renderer)) continue;
    const MeshData* mesh = BuiltInMesh(shown->MeshName());
    // An unknown name costs only this renderer; the rest is still gathered.
    if (!mesh) {
      ReportLine() << "nav: " << into.SourceName << ": " << ObjectPath(*renderer->gameObject()) << ":"
                   << renderer->TypeName() << ".mesh: \"" << shown->MeshName()
                   << "\" is not a built-in mesh; left out of the navigation mesh";
      continue;
    }
    AddMesh(*mesh, renderer->transform().LocalToWorldMatrix(), area, into);
  }
  for (const NavGeometrySource* source : root.GetComponentsInChildren<NavGeometrySource>()) {
    const auto* component = dynamic_cast<const Component*>(source);
    // Unlike in the renderer pass, a source that is not a Component is still asked for its
    // triangles.
    if (component && IsLeftOut(*component)) continue;
    source->CollectNavGeometry(into, area);
  }
}

}  // namespace engine
