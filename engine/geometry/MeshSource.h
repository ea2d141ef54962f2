#pragma once
#include <string>

namespace engine {

// A component that shows one of the built-in meshes by name ("Cube", "Plane", ...; see
// MeshBuilder::BuiltIn). Navigation and colliders take their triangles from it without knowing
// who draws them.
class MeshSource {
 public:
  virtual ~MeshSource() = default;
  // The built-in mesh name as the content gives it; it may name no built-in mesh.
  virtual const std::string& MeshName() const = 0;
};

}  // namespace engine
