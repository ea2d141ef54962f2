#include "engine/geometry/MeshBuilder.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace engine {

namespace {

constexpr float TWO_PI = glm::two_pi<float>();

std::uint32_t AddVertex(MeshData& mesh, glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
  mesh.Positions.push_back(position);
  mesh.Normals.push_back(normal);
  mesh.Uvs.push_back(uv);
  return static_cast<std::uint32_t>(mesh.Positions.size() - 1);
}

void AddTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  mesh.Indices.insert(mesh.Indices.end(), {a, b, c});
}

// A flat cap of a round shape at height y; facing up when normalY > 0.
void AddCap(MeshData& mesh, int segments, float radius, float y, float normalY) {
  const glm::vec3 normal{0.0f, normalY, 0.0f};
  const std::uint32_t centre = AddVertex(mesh, {0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
  const std::uint32_t first = static_cast<std::uint32_t>(mesh.Positions.size());
  for (int i = 0; i <= segments; ++i) {
    const float a = TWO_PI * static_cast<float>(i) / static_cast<float>(segments);
    const glm::vec3 p{radius * std::cos(a), y, radius * std::sin(a)};
    AddVertex(mesh, p, normal, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (int i = 0; i < segments; ++i) {
    const std::uint32_t a = first + static_cast<std::uint32_t>(i);
    // Angles grow from +X towards +Z, which is clockwise seen from above.
    if (normalY > 0.0f) {
      AddTriangle(mesh, centre, a + 1, a);
    } else {
      AddTriangle(mesh, centre, a, a + 1);
    }
  }
}

// Rows of vertices around the Y axis, each row (y, radius, normal in the XY half-plane), joined in strips.
struct Profile {
  float Y;
  float Radius;
  glm::vec2 Normal;  // radial and vertical parts
};

void AddLathe(MeshData& mesh, int segments, const std::vector<Profile>& rows) {
  const std::uint32_t first = static_cast<std::uint32_t>(mesh.Positions.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (int i = 0; i <= segments; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(segments);
      const float a = TWO_PI * u;
      const glm::vec3 p{rows[r].Radius * std::cos(a), rows[r].Y, rows[r].Radius * std::sin(a)};
      const glm::vec3 n =
          glm::normalize(glm::vec3{rows[r].Normal.x * std::cos(a), rows[r].Normal.y, rows[r].Normal.x * std::sin(a)});
      AddVertex(mesh, p, n, {u, static_cast<float>(r) / static_cast<float>(rows.size() - 1)});
    }
  }
  const auto stride = static_cast<std::uint32_t>(segments + 1);
  for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
    // A row of radius 0 is a pole: the band to it is a fan, one triangle a segment, since the other
    // half of each quad would have no area.
    const bool poleBelow = std::abs(rows[r].Radius) < 1e-6f, poleAbove = std::abs(rows[r + 1].Radius) < 1e-6f;
    for (int i = 0; i < segments; ++i) {
      const std::uint32_t a = first + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(i);
      const std::uint32_t b = a + stride;
      // Row r is below row r + 1; seen from outside, +angle runs right to left.
      if (!poleBelow) AddTriangle(mesh, a, b, a + 1);
      if (!poleAbove) AddTriangle(mesh, a + 1, b, b + 1);
    }
  }
}

}  // namespace

namespace {

// How finely a round shape is cut: segments around, and rings over a sphere's half turn of latitude
// or over each half of a capsule (straight sides have none).
struct Cuts {
  int Segments;
  int Rings;
};

// The full shapes: sixteen around, and finer still over, for shapes that cover many pixels.
Cuts FullCuts(PrimitiveKind kind) {
  switch (kind) {
    case PrimitiveKind::Sphere:
      return {MeshBuilder::RoundSegments, 10};
    case PrimitiveKind::Capsule:
      return {MeshBuilder::RoundSegments, 8};
    default:
      return {MeshBuilder::RoundSegments, 0};
  }
}

// The coarser shapes: a step over as long as a step around, so that neither strays further than
// the other for the triangles spent.
Cuts EvenCuts(PrimitiveKind kind, int segments) {
  switch (kind) {
    case PrimitiveKind::Sphere:
      return {segments, std::max(2, segments / 2)};
    case PrimitiveKind::Capsule:
      return {segments, std::max(1, (segments + 3) / 4)};
    default:
      return {segments, 0};
  }
}

// A round primitive cut so; none for the others.
std::optional<MeshData> RoundPrimitive(PrimitiveKind kind, Cuts cuts) {
  switch (kind) {
    case PrimitiveKind::Sphere:
      return MeshBuilder::Sphere(cuts.Segments, cuts.Rings);
    case PrimitiveKind::Cylinder:
      return MeshBuilder::Cylinder(cuts.Segments);
    case PrimitiveKind::Capsule:
      return MeshBuilder::Capsule(cuts.Segments, cuts.Rings);
    case PrimitiveKind::Cone:
      return MeshBuilder::Cone(cuts.Segments);
    default:
      return std::nullopt;
  }
}

// The primitive a renderer's round shape is made from; none for the others.
std::optional<PrimitiveKind> RoundKindOf(std::string_view name) {
  if (name == "Sphere") return PrimitiveKind::Sphere;
  if (name == "Capsule") return PrimitiveKind::Capsule;
  if (name == "Cone") return PrimitiveKind::Cone;
  if (name == "Cylinder") return PrimitiveKind::Cylinder;
  return std::nullopt;
}

// A renderer's round shape cut so; none for the others.
std::optional<MeshData> RoundRendererShape(std::string_view name, Cuts cuts) {
  const std::optional<PrimitiveKind> kind = RoundKindOf(name);
  if (!kind) return std::nullopt;
  std::optional<MeshData> mesh = RoundPrimitive(*kind, cuts);
  // A renderer's cylinder stands two units tall, as tall as its capsule.
  if (*kind == PrimitiveKind::Cylinder)
    for (glm::vec3& p : mesh->Positions) p.y *= 2.0f;
  return mesh;
}

// How far, as a share of its radius, a round shape strays inside the true shape at most: a facet's
// middle sits cos(half a step around) times cos(half a step over) from the centre.
float Stray(PrimitiveKind kind, Cuts cuts) {
  const int ringsPerHalfTurn = kind == PrimitiveKind::Sphere    ? cuts.Rings
                               : kind == PrimitiveKind::Capsule ? 2 * cuts.Rings
                                                                : 0;
  const float around = std::cos(glm::pi<float>() / static_cast<float>(cuts.Segments));
  const float over =
      ringsPerHalfTurn > 0 ? std::cos(0.5f * glm::pi<float>() / static_cast<float>(ringsPerHalfTurn)) : 1.0f;
  return 1.0f - around * over;
}

// How far a coarser level may stray inside the true outline, in pixels. A single-sampled outline
// already wanders by up to half a pixel wherever it crosses pixel centres; three quarters keeps the
// flips to a thin share of the rim pixels, and smooth normals keep the shading round.
constexpr float MAX_STRAY_PIXELS = 0.75f;

// The coarser levels of a round shape, each with the radius at which it strays MAX_STRAY_PIXELS. Many
// levels, so that each size gets the fewest triangles that still look round at it.
template <class Make>
std::vector<CoarserMesh> Coarser(PrimitiveKind kind, Make make) {
  std::vector<CoarserMesh> levels;
  float stray = Stray(kind, FullCuts(kind));
  for (int segments : {16, 14, 12, 10, 9, 8, 7, 6, 5, 4}) {
    const Cuts cuts = EvenCuts(kind, segments);
    const float coarser = Stray(kind, cuts);
    if (coarser <= stray) continue;  // no coarser than the level before
    std::optional<MeshData> mesh = make(cuts);
    if (!mesh) break;
    levels.push_back({std::move(*mesh), MAX_STRAY_PIXELS / coarser});
    stray = coarser;
  }
  return levels;
}

}  // namespace

MeshData MeshBuilder::Primitive(PrimitiveKind kind) {
  if (std::optional<MeshData> round = RoundPrimitive(kind, FullCuts(kind))) return std::move(*round);
  switch (kind) {
    case PrimitiveKind::Quad:
      return Quad();
    case PrimitiveKind::Disc:
      return Disc();
    case PrimitiveKind::Ring:
      return Ring(0.45f, 0.5f);
    default:
      return Box();
  }
}

std::vector<CoarserMesh> MeshBuilder::CoarserMeshes(PrimitiveKind kind) {
  return Coarser(kind, [kind](Cuts cuts) { return RoundPrimitive(kind, cuts); });
}

std::vector<CoarserMesh> MeshBuilder::CoarserMeshes(std::string_view rendererName) {
  const std::optional<PrimitiveKind> kind = RoundKindOf(rendererName);
  if (!kind) return {};
  return Coarser(*kind, [rendererName](Cuts cuts) { return RoundRendererShape(rendererName, cuts); });
}

std::optional<MeshData> MeshBuilder::ForMeshRenderer(std::string_view name) {
  if (const std::optional<PrimitiveKind> kind = RoundKindOf(name)) return RoundRendererShape(name, FullCuts(*kind));
  if (name == "Cube") return Box();
  if (name == "Disc") return Disc();
  if (name == "Ring") return Ring(0.45f, 0.5f);
  if (name == "Plane") return Plane(10.0f, 10.0f);
  if (name == "Quad") {
    // Upright in x-y, facing -z: the flat quad turned a quarter about x.
    MeshData mesh = Quad();
    for (glm::vec3& p : mesh.Positions) p = {p.x, p.z, -p.y};
    for (glm::vec3& n : mesh.Normals) n = {n.x, n.z, -n.y};
    return mesh;
  }
  return std::nullopt;
}

MeshData MeshBuilder::Box() {
  MeshData mesh;
  // Each face: its normal and two edge directions whose cross product is the normal.
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    const glm::vec3 up = std::abs(n.y) > 0.5f ? glm::vec3{0, 0, -n.y} : glm::vec3{0, 1, 0};
    const glm::vec3 right = glm::cross(up, n);
    const glm::vec3 centre = 0.5f * n;
    const std::uint32_t a = AddVertex(mesh, centre - 0.5f * right - 0.5f * up, n, {0, 1});
    const std::uint32_t b = AddVertex(mesh, centre + 0.5f * right - 0.5f * up, n, {1, 1});
    const std::uint32_t c = AddVertex(mesh, centre + 0.5f * right + 0.5f * up, n, {1, 0});
    const std::uint32_t d = AddVertex(mesh, centre - 0.5f * right + 0.5f * up, n, {0, 0});
    AddTriangle(mesh, a, b, c);
    AddTriangle(mesh, a, c, d);
  }
  return mesh;
}

MeshData MeshBuilder::Sphere(int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<Profile> rows;
  for (int r = 0; r <= rings; ++r) {
    const float polar = glm::pi<float>() * (1.0f - static_cast<float>(r) / static_cast<float>(rings));
    const glm::vec2 n{std::sin(polar), std::cos(polar)};
    rows.push_back({0.5f * n.y, 0.5f * n.x, n});
  }
  MeshData mesh;
  AddLathe(mesh, segments, rows);
  return mesh;
}

MeshData MeshBuilder::Cylinder(int segments) {
  segments = std::max(segments, 3);
  MeshData mesh;
  AddLathe(mesh, segments, {{-0.5f, 0.5f, {1, 0}}, {0.5f, 0.5f, {1, 0}}});
  AddCap(mesh, segments, 0.5f, 0.5f, 1.0f);
  AddCap(mesh, segments, 0.5f, -0.5f, -1.0f);
  return mesh;
}

MeshData MeshBuilder::Capsule(int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 1);
  std::vector<Profile> rows;
  // Bottom hemisphere (centre y = -0.5), then the top one (centre y = +0.5); radius 0.5.
  for (int r = 0; r <= rings; ++r) {
    const float polar = glm::pi<float>() * (1.0f - 0.5f * static_cast<float>(r) / static_cast<float>(rings));
    const glm::vec2 n{std::sin(polar), std::cos(polar)};
    rows.push_back({-0.5f + 0.5f * n.y, 0.5f * n.x, n});
  }
  for (int r = 0; r <= rings; ++r) {
    const float polar = 0.5f * glm::pi<float>() * (1.0f - static_cast<float>(r) / static_cast<float>(rings));
    const glm::vec2 n{std::sin(polar), std::cos(polar)};
    rows.push_back({0.5f + 0.5f * n.y, 0.5f * n.x, n});
  }
  MeshData mesh;
  AddLathe(mesh, segments, rows);
  return mesh;
}

MeshData MeshBuilder::Cone(int segments) {
  segments = std::max(segments, 3);
  // The side normal leans up by the slope: radius 0.5 over height 1.
  const glm::vec2 n = glm::normalize(glm::vec2{1.0f, 0.5f});
  MeshData mesh;
  AddLathe(mesh, segments, {{-0.5f, 0.5f, n}, {0.5f, 0.0f, n}});
  AddCap(mesh, segments, 0.5f, -0.5f, -1.0f);
  return mesh;
}

MeshData MeshBuilder::Quad() { return Plane(1.0f, 1.0f); }

MeshData MeshBuilder::Disc(int segments) {
  MeshData mesh;
  AddCap(mesh, std::max(segments, 3), 0.5f, 0.0f, 1.0f);
  return mesh;
}

MeshData MeshBuilder::Ring(float innerRadius, float outerRadius, int segments) {
  segments = std::max(segments, 3);
  MeshData mesh;
  const glm::vec3 up{0, 1, 0};
  for (int i = 0; i <= segments; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(segments);
    const float a = TWO_PI * u;
    const glm::vec3 dir{std::cos(a), 0.0f, std::sin(a)};
    AddVertex(mesh, innerRadius * dir, up, {u, 0.0f});
    AddVertex(mesh, outerRadius * dir, up, {u, 1.0f});
  }
  for (int i = 0; i < segments; ++i) {
    const auto a = static_cast<std::uint32_t>(2 * i);
    AddTriangle(mesh, a, a + 2, a + 1);
    AddTriangle(mesh, a + 1, a + 2, a + 3);
  }
  return mesh;
}

MeshData MeshBuilder::Plane(float sizeX, float sizeZ, int cellsX, int cellsZ) {
  cellsX = std::max(cellsX, 1);
  cellsZ = std::max(cellsZ, 1);
  MeshData mesh;
  const glm::vec3 up{0, 1, 0};
  for (int z = 0; z <= cellsZ; ++z) {
    for (int x = 0; x <= cellsX; ++x) {
      const glm::vec2 uv{static_cast<float>(x) / static_cast<float>(cellsX),
                         static_cast<float>(z) / static_cast<float>(cellsZ)};
      AddVertex(mesh, {(uv.x - 0.5f) * sizeX, 0.0f, (uv.y - 0.5f) * sizeZ}, up, uv);
    }
  }
  const auto stride = static_cast<std::uint32_t>(cellsX + 1);
  for (int z = 0; z < cellsZ; ++z) {
    for (int x = 0; x < cellsX; ++x) {
      const std::uint32_t a = static_cast<std::uint32_t>(z) * stride + static_cast<std::uint32_t>(x);
      const std::uint32_t c = a + stride;
      // +X right and +Z towards the viewer when seen from above: counter-clockwise is a, c, a + 1.
      AddTriangle(mesh, a, c, a + 1);
      AddTriangle(mesh, a + 1, c, c + 1);
    }
  }
  return mesh;
}

const MeshData* MeshBuilder::BuiltIn(std::string_view name) {
  static const std::vector<std::pair<std::string, MeshData>> shapes = [] {
    std::vector<std::pair<std::string, MeshData>> list;
    for (const char* n : {"Cube", "Sphere", "Cylinder", "Capsule", "Cone", "Quad", "Plane", "Disc", "Ring"})
      list.emplace_back(n, *ForMeshRenderer(n));
    return list;
  }();
  for (const auto& [shapeName, mesh] : shapes)
    if (shapeName == name) return &mesh;
  return nullptr;
}

}  // namespace engine
