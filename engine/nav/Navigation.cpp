/*
 * Passes game code's mesh queries to the current world's NavigationSystem, answering false when
 * there is no world or no such system.
 */
#include "engine/nav/Navigation.h"

#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"

#include <glm/geometric.hpp>

namespace engine {

bool Navigation::SamplePosition(glm::vec3 point, NavMeshHit& hit, float maxDistance, int areaMask) {
  hit = NavMeshHit{};
  const NavigationSystem* system = World::HasCurrent() ? World::Current().FindService<NavigationSystem>() : nullptr;
  if (!system) return false;
  // Widening through uint32_t avoids sign extension: a mask of bit 31 alone stays 0x80000000
  // instead of also gaining areas 32 to 63.
  const std::uint64_t areas =
      areaMask == AllAreas ? NAV_ALL_AREAS : std::uint64_t{static_cast<std::uint32_t>(areaMask)};
  const std::optional<glm::vec3> found = system->Mesh().SampleClosest(point, maxDistance, areas);
  if (!found) return false;
  hit.Position = *found;
  hit.Distance = glm::distance(point, *found);
  hit.Hit = true;
  return true;
}

}  // namespace engine
