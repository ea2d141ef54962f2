#pragma once
// Builds the low-poly shapes the game is made of. Sizes follow PrimitiveKind (RenderHandles.h); segment
// counts below 3 are raised to 3.
#include <optional>
#include <string_view>

#include "engine/render/MeshData.h"
#include "engine/render/RenderHandles.h"

namespace engine {

class MeshBuilder {
 public:
  static MeshData Primitive(PrimitiveKind kind);
  // The shape a MeshRenderer draws for its built-in mesh name ("Cube", "Plane", ...; see Renderer.h),
  // sized and facing as MeshRenderer::LocalBounds tells; none for a name that is not built in.
  static std::optional<MeshData> ForMeshRenderer(std::string_view name);

  static MeshData Box();
  static MeshData Sphere(int segments = 16, int rings = 10);
  static MeshData Cylinder(int segments = 16);
  static MeshData Capsule(int segments = 16, int rings = 8);
  static MeshData Cone(int segments = 16);
  static MeshData Quad();
  static MeshData Disc(int segments = 32);
  // A flat ring in XZ facing +Y between two radii (range circles of any thickness).
  static MeshData Ring(float innerRadius, float outerRadius, int segments = 48);
  // A flat rectangle in XZ facing +Y, centred, divided into cells (the ground). UVs span 0..1.
  static MeshData Plane(float sizeX, float sizeZ, int cellsX = 1, int cellsZ = 1);
};

}  // namespace engine
