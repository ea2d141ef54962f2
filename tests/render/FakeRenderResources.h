#pragma once
// Render resources without a GPU: every built-in shape and every image named by the test gets a handle
// of its own, so a test can tell from a frame description which mesh and texture an item uses.
#include <map>
#include <string>

#include "engine/render/RenderResources.h"
#include "engine/render/Renderer.h"

namespace engine::test {

class FakeRenderResources : public RenderResources {
 public:
  static constexpr TextureHandle PARTICLE{900, 1};

  // Images the test pretends exist, with their sizes in pixels.
  std::map<std::string, glm::ivec2, std::less<>> Images;
  std::map<std::string, std::string, std::less<>> Shaders;

  MeshHandle ShapeMesh(std::string_view name) override {
    if (!MeshRenderer::BuiltInMesh(name)) return {};
    auto [it, added] = Shapes.try_emplace(std::string(name), static_cast<std::uint32_t>(100 + Shapes.size()));
    return MeshHandle{it->second, 1};
  }
  TextureHandle Texture(std::string_view path) override {
    auto it = Images.find(path);
    if (it == Images.end()) return {};
    return TextureHandle{static_cast<std::uint32_t>(std::distance(Images.begin(), it)), 1};
  }
  glm::ivec2 TextureSize(TextureHandle texture) const override {
    if (!texture || texture.Index >= Images.size()) return {0, 0};
    return std::next(Images.begin(), texture.Index)->second;
  }
  TextureHandle ParticleTexture() override { return PARTICLE; }
  const std::string* ShaderSource(std::string_view path) override {
    auto it = Shaders.find(path);
    return it == Shaders.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, std::uint32_t> Shapes;
};

}  // namespace engine::test
