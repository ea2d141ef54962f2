/*
 * The searches all end in Sample, which returns the caller's fallback point when the mesh has none
 * in reach.
 */
#include "game/units/NavMeshUtils.h"

#include "engine/nav/Navigation.h"

namespace quorvel {

namespace {

glm::vec3 Sample(glm::vec3 position, float maxDistance, int areaMask, glm::vec3 defaultPosition) {
  engine::NavMeshHit hit;
  return engine::Navigation::SamplePosition(position, hit, maxDistance, areaMask) ? hit.Position : defaultPosition;
}

}  // namespace

// The second argument's type picks the overload: 2 is a mask for area 1, 2.0f a radius of 2 units.
glm::vec3 NavMeshUtils::FindClosestNavMeshPoint(glm::vec3 position, std::int32_t areaMask) {
  return Sample(position, 1.0f, areaMask, position);
}

glm::vec3 NavMeshUtils::FindClosestNavMeshPoint(glm::vec3 position, float maxDistance, glm::vec3 defaultPosition) {
  return Sample(position, maxDistance, engine::Navigation::AllAreas, defaultPosition);
}

glm::vec3 NavMeshUtils::FindClosestNavMeshPoint(glm::vec3 position, float maxDistance) {
  return FindClosestNavMeshPoint(position, maxDistance, position);
}

}  // namespace quorvel
