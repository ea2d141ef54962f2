#pragma once

// What the scene gives a navigation-mesh build; a MeshCollider adds its triangles through it too.

#include "engine/nav/NavGeometry.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
struct MeshData;

class NavSceneGeometry {
 public:
  // Adds, in world space, the built-in meshes of the enabled mesh renderers and the triangles
  // of the enabled NavGeometrySource components on `root` and on its descendants that are
  // active and not destroyed. A renderer naming no built-in mesh is reported on stderr and
  // left out.
  static void GatherWalkable(const GameObject& root, std::uint8_t area, NavGeometry& into);

  // The triangles of a built-in mesh as a MeshRenderer draws it, in the renderer's own space;
  // null for a name that is none (see MeshRenderer).
  static const MeshData* BuiltInMesh(std::string_view name);

  // Adds `mesh` placed by `localToWorld`. A mirroring placement (negative determinant)
  // reverses the winding of every triangle, so its triangles are wound back: the top of a
  // mirrored box still faces up, and a plane mirrored upside down faces down.
  static bool AddMesh(const MeshData& mesh, const glm::mat4& localToWorld, std::uint8_t area, NavGeometry& into);
};

}  // namespace engine
