#pragma once
// Builds the low-poly shapes the game is made of. Sizes follow PrimitiveKind (PrimitiveKind.h); segment
// counts below 3 are raised to 3.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/geometry/MeshData.h"
#include "engine/geometry/PrimitiveKind.h"

namespace engine {

// A coarser mesh of a round shape, and the largest radius (in pixels on the screen, or texels of a
// shadow map) at which it still draws like the full shape: no facet strays more than half a pixel
// inside the round one, so the difference cannot be seen.
struct CoarserMesh {
  MeshData Mesh;
  float MaxPixelRadius = 0.0f;
};

class MeshBuilder {
 public:
  static MeshData Primitive(PrimitiveKind kind);
  // The shape a MeshRenderer draws for its built-in mesh name ("Cube", "Plane", ...; see Renderer.h),
  // sized and facing as MeshRenderer::LocalBounds tells; none for a name that is not built in.
  static std::optional<MeshData> ForMeshRenderer(std::string_view name);
  // The same shape, built once per name and kept for the whole run (navigation and colliders ask
  // for them often); null for a name that is not built in.
  static const MeshData* BuiltIn(std::string_view name);
  // The coarser meshes of a round shape (sphere, cylinder, capsule, cone), finer first; none for the
  // flat and square ones.
  static std::vector<CoarserMesh> CoarserMeshes(PrimitiveKind kind);
  static std::vector<CoarserMesh> CoarserMeshes(std::string_view rendererName);
  // The segments around of the full round shapes.
  static constexpr int RoundSegments = 16;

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
