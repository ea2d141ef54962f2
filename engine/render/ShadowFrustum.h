#pragma once
// The light's view of the shadow box: an orthographic projection looking along the light that just holds
// the whole box, so every caster and receiver inside it lands on the shadow map.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct ShadowFrustum {
  glm::mat4 ViewProjection{1.0f};
  // World size of one shadow-map texel across the light's view, for biasing along normals.
  float TexelWorldSize = 0.0f;
  // False when the direction is zero or not finite, or the box is empty or not finite: then no shadow.
  bool Valid = false;

  static ShadowFrustum Fit(glm::vec3 lightDirection, glm::vec3 boxMin, glm::vec3 boxMax, int mapSize);
};

}  // namespace engine
