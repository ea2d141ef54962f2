#include "engine/render/ShadowFrustum.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

ShadowFrustum ShadowFrustum::Fit(glm::vec3 lightDirection, glm::vec3 boxMin, glm::vec3 boxMax, int mapSize) {
  ShadowFrustum frustum;
  if (!Finite(lightDirection) || !Finite(boxMin) || !Finite(boxMax) || glm::length(lightDirection) < 1e-6f ||
      boxMax.x <= boxMin.x || boxMax.y < boxMin.y || boxMax.z <= boxMin.z || mapSize <= 0) {
    return frustum;
  }
  const glm::vec3 dir = glm::normalize(lightDirection);
  const glm::vec3 centre = 0.5f * (boxMin + boxMax);
  const float radius = 0.5f * glm::length(boxMax - boxMin) + 1.0f;
  // Straight-down light would make Y a degenerate up vector.
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3{0, 0, 1} : glm::vec3{0, 1, 0};
  const glm::mat4 view = glm::lookAt(centre - dir * radius, centre, up);

  glm::vec3 lo{INFINITY}, hi{-INFINITY};
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner{(i & 1) ? boxMax.x : boxMin.x, (i & 2) ? boxMax.y : boxMin.y, (i & 4) ? boxMax.z : boxMin.z};
    const glm::vec3 p = glm::vec3(view * glm::vec4(corner, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // The view looks down -Z: near and far are the negated extremes. A little slack keeps the faces of the
  // box itself off the clip planes.
  const float slack = 0.01f * (hi.z - lo.z) + 0.01f;
  const glm::mat4 projection = glm::ortho(lo.x, hi.x, lo.y, hi.y, -hi.z - slack, -lo.z + slack);
  frustum.ViewProjection = projection * view;
  frustum.TexelWorldSize = std::max(hi.x - lo.x, hi.y - lo.y) / static_cast<float>(mapSize);
  frustum.Valid = true;
  return frustum;
}

}  // namespace engine
