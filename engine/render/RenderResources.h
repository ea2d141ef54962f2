#pragma once
// What building a frame needs from the GPU side: meshes for the built-in shapes, textures for images,
// shader sources for full-screen passes. The GPU implementation (GpuResources) uploads each once;
// headless tests give handles of their own, so a frame can be built and checked without a GPU.
#include <glm/vec2.hpp>

#include <string>
#include <string_view>

#include "engine/render/RenderHandles.h"

namespace engine {

class RenderResources {
 public:
  virtual ~RenderResources() = default;
  // The mesh of a MeshRenderer built-in shape ("Cube", "Plane", ...); none for an unknown name.
  virtual MeshHandle ShapeMesh(std::string_view name) = 0;
  // The texture of an image file by content path; none when it does not load (reported once).
  virtual TextureHandle Texture(std::string_view path) = 0;
  // Pixels; (0, 0) for none.
  virtual glm::ivec2 TextureSize(TextureHandle texture) const = 0;
  // A soft round dot that particles are drawn with; none draws them as squares.
  virtual TextureHandle ParticleTexture() = 0;
  // The text of a shader file by content path; null when it does not load (reported once).
  virtual const std::string* ShaderSource(std::string_view path) = 0;
};

}  // namespace engine
