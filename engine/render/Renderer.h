#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/geometry/Bounds.h"
#include "engine/geometry/MeshData.h"
#include "engine/geometry/MeshSource.h"
#include "engine/render/Material.h"

namespace engine {

// Something drawn in the 3D world with a list of materials. Its world bounds enclose what it draws.
class Renderer : public Behaviour {
 public:
  std::vector<Ref<Material>> Materials;
  bool CastShadows = true;

  template <class V>
  void Fields(V& v) {
    v("materials", Materials);
    v("castShadows", CastShadows);
  }

  // Replaces the whole list, as a designer assigns a material list.
  void SetMaterials(std::vector<Ref<Material>> list) { Materials = std::move(list); }
  Material* FirstMaterial() const { return Materials.empty() ? nullptr : Materials.front().Get(); }
  // The box, in world space, around what this renderer draws.
  virtual Bounds WorldBounds() const = 0;
  // The box in the object's own space.
  virtual Bounds LocalBounds() const = 0;

 protected:
  Bounds TransformBounds(const Bounds& local) const;
};

// A built-in shape: "Cube", "Sphere", "Cylinder", "Capsule", "Cone", "Quad" (1x1 in x-y, facing -z),
// "Plane" (10x10 in x-z, facing up), "Disc" and "Ring" (radius 0.5 in x-z, facing up).
class MeshRenderer : public Renderer, public MeshSource {
 public:
  std::string Mesh = "Cube";

  template <class V>
  void Fields(V& v) {
    Renderer::Fields(v);
    v("mesh", Mesh);
  }
  const std::string& MeshName() const override { return Mesh; }
  Bounds WorldBounds() const override { return TransformBounds(LocalBounds()); }
  Bounds LocalBounds() const override;
  // While enabled, the render system draws it.
  void OnEnable() override;
  void OnDisable() override;
  // The triangles of a built-in shape in the sizes above, in the object's own space; null for an
  // unknown name. Navigation, colliders and drawing all take the shape from here.
  static const MeshData* BuiltInMesh(std::string_view name);

 private:
  friend class RenderSystem;
  // Its place in the render system's list while enabled (UINT32_MAX otherwise).
  std::uint32_t RenderListIndex = UINT32_MAX;
};

}  // namespace engine
