#pragma once
#include <algorithm>

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned box: centre and half extents.
struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};

  glm::vec3 Min() const { return center - extents; }
  glm::vec3 Max() const { return center + extents; }
  glm::vec3 Size() const { return extents * 2.0f; }
  // Grows the box to hold `other` as well.
  void Encapsulate(const Bounds& other) {
    const glm::vec3 lo = glm::min(Min(), other.Min()), hi = glm::max(Max(), other.Max());
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
  }
  static Bounds FromMinMax(glm::vec3 lo, glm::vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

}  // namespace engine
