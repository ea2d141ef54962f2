/*
 * Places the component's box in world space and registers the component with the world's
 * navigation system while it is enabled.
 */
#include "engine/nav/NavMeshObstacle.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"

#include <glm/geometric.hpp>

namespace engine {

NavObstacle NavMeshObstacle::WorldBox() const {
  const Transform& t = transform();
  NavObstacle box;
  box.Centre = t.TransformPoint(Center);
  // The absolute value keeps half sizes non-negative under mirroring: size 2 at scale -3 gives 3.
  box.HalfExtents = 0.5f * glm::abs(Size * t.LossyScale());
  box.Rotation = glm::normalize(t.Rotation());
  return box;
}

void NavMeshObstacle::OnEnable() { World::Current().Service<NavigationSystem>().AddObstacle(*this); }

void NavMeshObstacle::OnDisable() {
  if (auto* system = World::Current().FindService<NavigationSystem>()) system->RemoveObstacle(*this);
}

}  // namespace engine
