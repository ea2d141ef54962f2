#pragma once

#include "engine/nav/NavGeometry.h"

#include <cstdint>

namespace engine {

// A component that gives a NavMeshSurface walkable triangles of its own, beside the built-in
// meshes of mesh renderers: a box or mesh collider marked walkable, say. A component takes part
// by deriving from this interface as well as from Component (or Behaviour):
//
//   class BoxCollider : public Collider, public NavGeometrySource { ... };
//
// A surface asks every such component on its object and its active descendants each time it
// gathers its geometry (BuildNavMesh, UpdateNavMesh); a disabled Behaviour is not asked.
class NavGeometrySource {
 public:
  virtual ~NavGeometrySource() = default;

  // Adds this component's triangles, in world space and with floors wound counter-clockwise
  // seen from above (see NavGeometry), to `into` through NavGeometry::AddTriangles. `area` is
  // the surface's default area, for sources that have none of their own. A source that has
  // nothing to give (not walkable) adds nothing. Runs on the main thread; must not change the
  // scene.
  virtual void CollectNavGeometry(NavGeometry& into, std::uint8_t area) const = 0;
};

}  // namespace engine
