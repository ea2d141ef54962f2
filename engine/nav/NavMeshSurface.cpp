/*
 * Passes a surface's build requests to the world's navigation system and supplies what a build
 * reads from the surface: settings made from its fields and the triangles under its scene object.
 * The mesh itself lives in that system, which is therefore asked whether the surface holds data.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/World.h"
#include "engine/nav/NavSceneGeometry.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {

bool NavMeshSurface::HasNavMeshData() const {
  const NavigationSystem* system = World::HasCurrent() ? World::Current().FindService<NavigationSystem>() : nullptr;
  return system && system->HoldsGround(*this);
}

bool NavMeshSurface::BuildNavMesh() { return World::Current().Service<NavigationSystem>().Build(*this); }

std::shared_ptr<AsyncOperation> NavMeshSurface::UpdateNavMesh() {
  return World::Current().Service<NavigationSystem>().Update(*this);
}

NavBuildSettings NavMeshSurface::Settings() const {
  // Settings without a field here, such as CellHeight, keep their NavBuildSettings defaults.
  NavBuildSettings settings;
  settings.AgentRadius = AgentRadius;
  settings.AgentHeight = AgentHeight;
  settings.AgentMaxClimb = AgentMaxClimb;
  settings.AgentMaxSlope = AgentMaxSlope;
  settings.CellSize = VoxelSize;
  settings.MinRegionArea = MinRegionArea;
  return settings;
}

void NavMeshSurface::CollectGround(NavGeometry& into) const {
  // An area out of range is handed on as one, so that the geometry refuses and reports it.
  const bool known = DefaultArea >= 0 && DefaultArea < NAV_AREA_COUNT;
  // The range is checked before the cast, because narrowing to 8 bits would turn 256 into a valid
  // area 0.
  const auto area = static_cast<std::uint8_t>(known ? DefaultArea : NAV_AREA_COUNT);
  NavSceneGeometry::GatherWalkable(*gameObject(), area, into);
}

void NavMeshSurface::OnDisable() {
  if (auto* system = World::Current().FindService<NavigationSystem>()) system->RemoveSurface(*this);
}

}  // namespace engine
