#pragma once
// Whether two convex shapes touch: all a trigger needs to know what is inside it, without the
// contact points, normals and penetration depths a physics solver would want (finding how deep
// two shapes overlap costs many times more than finding that they do).
//
// Every shape is a core grown by a radius: a sphere is a point grown by its radius, a capsule a
// segment grown by its radius, a box a smaller box grown by a rounding margin (the collision
// library rounds box edges the same way, so both agree on what touches), a triangle itself.
// Two shapes touch when their cores are no farther apart than the sum of their radii; touching
// at one point counts.
//
// World space throughout; no allocation, no state.
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct OverlapShape {
  enum class Core { Point, Segment, Box, Triangle };  // in this order: a pair is met sorted
  Core Kind = Core::Point;
  glm::vec3 A{0.0f};            // point; segment start; box centre; triangle corner
  glm::vec3 B{0.0f};            // segment end; triangle corner
  glm::vec3 C{0.0f};            // triangle corner
  glm::mat3 Axes{1.0f};         // box: its own axes as columns, unit length and orthogonal
  glm::vec3 HalfExtents{0.0f};  // box: the core's half size along each axis, >= 0
  float Radius = 0.0f;          // >= 0

  static OverlapShape Sphere(glm::vec3 centre, float radius);
  static OverlapShape Capsule(glm::vec3 a, glm::vec3 b, float radius);
  static OverlapShape Box(glm::vec3 centre, const glm::mat3& axes, glm::vec3 coreHalfExtents, float margin);
  static OverlapShape Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c);
};

// Whether a and b touch or overlap (see above). Symmetric.
bool Overlaps(const OverlapShape& a, const OverlapShape& b);

}  // namespace engine
