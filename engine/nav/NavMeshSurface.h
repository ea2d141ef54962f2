#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavBuildSettings.h"

#include <memory>

namespace engine {

class NavGeometry;

// The walkable ground of its scene object and the object's active descendants: the built-in
// meshes of their enabled MeshRenderers, in world space, and the triangles of their
// NavGeometrySource components (walkable colliders). Floors must face up.
//
// Surfaces feed the one world mesh of the NavigationSystem: the mesh holds the ground of every
// surface that holds mesh data, as each last gathered it, carved by every carving
// NavMeshObstacle that is active when the mesh is built. Building or updating one surface
// gathers that surface's ground again (the others keep what they gave) and builds the whole
// world mesh with this surface's settings: surfaces that share the mesh should share settings.
// A surface that is disabled or destroyed takes its ground out of the mesh, through an update.
//
// Only a surface that is active and enabled in a scene builds; otherwise BuildNavMesh answers
// false and UpdateNavMesh an operation that is done at once, and nothing changes.
class NavMeshSurface : public Behaviour {
 public:
  int DefaultArea = NAV_AREA_WALKABLE;                     // area id of the gathered ground, 0..NAV_AREA_COUNT-1
  float AgentRadius = NavBuildSettings{}.AgentRadius;      // ground keeps this far from walls and holes
  float AgentHeight = NavBuildSettings{}.AgentHeight;      // free height above the floor
  float AgentMaxClimb = NavBuildSettings{}.AgentMaxClimb;  // highest walkable step
  float AgentMaxSlope = NavBuildSettings{}.AgentMaxSlope;  // steepest walkable floor, degrees
  float VoxelSize = NavBuildSettings{}.CellSize;           // horizontal build resolution
  float MinRegionArea = NavBuildSettings{}.MinRegionArea;  // smaller isolated patches vanish, square units

  template <class V>
  void Fields(V& v) {
    v("defaultArea", DefaultArea);
    v("agentRadius", AgentRadius);
    v("agentHeight", AgentHeight);
    v("agentMaxClimb", AgentMaxClimb);
    v("agentMaxSlope", AgentMaxSlope);
    v("voxelSize", VoxelSize);
    v("minRegionArea", MinRegionArea);
  }

  // Whether the surface holds mesh data: true from its first BuildNavMesh or UpdateNavMesh
  // until it is disabled. Empty ground counts: a built surface with nothing walkable holds an
  // empty mesh.
  bool HasNavMeshData() const;

  // Gathers the ground and rebuilds the world mesh now, on this thread; a pending update is
  // superseded. Answers whether the world mesh now holds the result (false when the build was
  // refused, reported on stderr; the mesh then keeps what it had).
  bool BuildNavMesh();

  // Gathers the ground now and rebuilds the world mesh on a worker thread. The result is
  // swapped in at a frame boundary (in deterministic engines, at the very next one) and the
  // operation is done then; agents keep walking across the swap. A newer build or update
  // supersedes this one, which is then done without being applied.
  std::shared_ptr<AsyncOperation> UpdateNavMesh();

  // The build settings made from the fields.
  NavBuildSettings Settings() const;
  // Adds this surface's ground (not the obstacles) to `into`.
  void CollectGround(NavGeometry& into) const;

  void OnDisable() override;
};

}  // namespace engine
