#pragma once
#include <algorithm>

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned box: centre and half extents.
struct Bounds {
  glm::vec3 Center{0.0f};
  glm::vec3 Extents{0.0f};

  glm::vec3 Min() const { return Center - Extents; }
  glm::vec3 Max() const { return Center + Extents; }
  glm::vec3 Size() const { return Extents * 2.0f; }
  // Grows the box to hold `other` as well.
  void Encapsulate(const Bounds& other) {
    const glm::vec3 lo = glm::min(Min(), other.Min()), hi = glm::max(Max(), other.Max());
    Center = (lo + hi) * 0.5f;
    Extents = (hi - lo) * 0.5f;
  }
  static Bounds FromMinMax(glm::vec3 lo, glm::vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

}  // namespace engine
