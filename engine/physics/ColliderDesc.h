#pragma once
// What a collider is made of: its shape, placement and filtering, given to PhysicsWorld::AddCollider.
// The Collider component (Collider.h) fills a ColliderDesc from its fields and keeps the ColliderId it
// gets back.
#include <compare>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <span>

namespace engine {

// Names a collider of one PhysicsWorld. A slot number with a generation: once the collider is
// removed its id goes stale and the world refuses it (PhysicsWorld::IsValid), even after the slot
// is reused. The default id names no collider.
struct ColliderId {
  std::uint32_t Index = 0;
  std::uint32_t Generation = 0;  // 0 only in the default id
  friend constexpr auto operator<=>(ColliderId, ColliderId) = default;
};

enum class ColliderShape {
  Box,           // HalfExtents
  Sphere,        // Radius
  Capsule,       // Radius and Height, along the collider's local y axis
  TriangleMesh,  // Vertices and Indices; static ground, never a trigger
};

// Where a collider is in the world. World point of a local point p:
//   Position + Rotation * (Scale * (Center + p)).
// Scale applies per axis where the shape allows it: a box and a mesh take all three axes; a sphere
// takes the largest of the three; a capsule takes the larger of x and z for its radius and y for
// its height. The sign of a scale axis only mirrors a mesh.
struct ColliderPose {
  glm::vec3 Position{0.0f};
  glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};  // need not be unit length; it is normalised
  glm::vec3 Scale{1.0f};

  ColliderPose() = default;
  explicit ColliderPose(glm::vec3 position, glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                        glm::vec3 scale = glm::vec3(1.0f))
      : Position(position), Rotation(rotation), Scale(scale) {}
};

// Distances are in world units. Every size must be finite and positive; refused descs are reported on
// stderr with the field and the reason, and AddCollider answers the default id. Start from one of
// the shape functions, then set the fields that differ from their defaults.
struct ColliderDesc {
  ColliderShape Shape = ColliderShape::Box;
  glm::vec3 HalfExtents{0.5f};  // box
  float Radius = 0.5f;          // sphere, capsule
  float Height = 2.0f;          // capsule, tip to tip; below 2 * Radius the capsule is a sphere
  // Triangle mesh: three indices per triangle; rays meet both faces of a triangle. Copied by
  // AddCollider; the caller's storage need not outlive the call.
  std::span<const glm::vec3> Vertices;
  std::span<const std::uint32_t> Indices;
  glm::vec3 Center{0.0f};  // offset of the shape in the collider's own space, before scaling
  int Layer = 0;           // 0..31
  bool IsTrigger = false;  // a trigger reports what touches it, and rays ignore it unless asked
  bool Enabled = true;     // a disabled collider is in no query and touches no trigger
  ColliderPose Pose;
  void* User = nullptr;  // the caller's own, handed back in hits and trigger events; never read

  static ColliderDesc Box(glm::vec3 halfExtents) {
    ColliderDesc desc;
    desc.Shape = ColliderShape::Box;
    desc.HalfExtents = halfExtents;
    return desc;
  }
  static ColliderDesc Sphere(float radius) {
    ColliderDesc desc;
    desc.Shape = ColliderShape::Sphere;
    desc.Radius = radius;
    return desc;
  }
  static ColliderDesc Capsule(float radius, float height) {
    ColliderDesc desc;
    desc.Shape = ColliderShape::Capsule;
    desc.Radius = radius;
    desc.Height = height;
    return desc;
  }
  static ColliderDesc TriangleMesh(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices) {
    ColliderDesc desc;
    desc.Shape = ColliderShape::TriangleMesh;
    desc.Vertices = vertices;
    desc.Indices = indices;
    return desc;
  }
};

}  // namespace engine
