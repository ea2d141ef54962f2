#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/ModelLibrary.h"
#include "engine/render/RenderResources.h"

namespace engine {

class FrameRenderer;

// Render resources on a FrameRenderer: each built-in shape uploaded on first use, each image and
// shader read once by content path. Handles stay valid for the renderer's life; the renderer frees
// them all when it goes.
class GpuResources : public RenderResources {
 public:
  explicit GpuResources(FrameRenderer& renderer) : Gpu(renderer) {}

  MeshHandle ShapeMesh(std::string_view name) override;
  TextureHandle Texture(std::string_view path) override;
  glm::ivec2 TextureSize(TextureHandle texture) const override;
  TextureHandle ParticleTexture() override;
  const std::string* ShaderSource(std::string_view path) override;

  static constexpr int ParticleTextureSize = 32;

 private:
  FrameRenderer& Gpu;
  std::vector<std::pair<std::string, MeshHandle>> Shapes;  // a few entries: searched in order
  StringMap<TextureHandle> Textures;
  StringMap<std::optional<std::string>> Shaders;
  std::optional<TextureHandle> Particle;
};

}  // namespace engine
