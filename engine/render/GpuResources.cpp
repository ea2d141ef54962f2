/*
 * Turns shape names and content paths into renderer handles or shader text, doing the work on the
 * first request and answering later ones from a cache. Failed lookups are cached as well, so a
 * problem is reported once and the same empty result comes back from then on.
 */
#include "engine/render/GpuResources.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/core/BoundedRead.h"
#include "engine/geometry/MeshBuilder.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderContent.h"
#include "engine/render/Renderer.h"

namespace engine {

MeshHandle GpuResources::ShapeMesh(std::string_view name) {
  for (const auto& [shape, handle] : Shapes)
    if (shape == name) return handle;
  MeshHandle handle;
  if (const MeshData* mesh = MeshRenderer::BuiltInMesh(name)) {
    handle = Gpu.UploadMesh(*mesh, name);
    // Round shapes far away are drawn with fewer sides: the same outline to half a pixel.
    MeshHandle finer = handle;
    // Links the levels in a chain, each to the next coarser one, so each link carries its own
    // pixel-radius threshold. This relies on the levels being listed from fine to coarse.
    for (const CoarserMesh& level : MeshBuilder::CoarserMeshes(name)) {
      const MeshHandle coarser = Gpu.UploadMesh(level.Mesh, name);
      Gpu.SetCoarserMesh(finer, coarser, level.MaxPixelRadius);
      finer = coarser;
    }
  } else {
    ReportRenderProblem("mesh renderer shape \"" + std::string(name) + "\" is not a built-in shape; not drawn");
  }
  // An unknown name is stored too, with the empty handle, so asking again neither searches the
  // built-in meshes nor reports.
  Shapes.emplace_back(std::string(name), handle);
  return handle;
}

TextureHandle GpuResources::Texture(std::string_view path) {
  auto it = Textures.find(path);
  if (it != Textures.end()) return it->second;
  TextureHandle handle;
  try {
    const std::string bytes = World::Current().Service<AssetDatabase>().ReadText(ContentPath(path));
    handle = Gpu.DecodeTexture(bytes, ContentPath(path));
  } catch (const ContentError& e) {
    ReportRenderProblem(std::string("image ") + e.what());
  }
  Textures.emplace(std::string(path), handle);
  return handle;
}

glm::ivec2 GpuResources::TextureSize(TextureHandle texture) const { return Gpu.TextureSize(texture); }

TextureHandle GpuResources::ParticleTexture() {
  if (Particle) return *Particle;
  // White with an alpha that falls off smoothly from the centre to the rim.
  constexpr int n = ParticleTextureSize;
  std::vector<std::uint8_t> rgba(static_cast<size_t>(n * n * 4), 255);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Sampling at pixel centres keeps the dot symmetric: x = 0 gives -0.96875 and x = 31 gives
      // 0.96875.
      const float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
      const float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
      const float t = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      // Doubling t keeps the inner half of the radius opaque, and alpha then falls linearly to 0
      // at the rim: a distance of 0.75 gives t = 0.25 and alpha 128.
      rgba[static_cast<size_t>((y * n + x) * 4 + 3)] =
          static_cast<std::uint8_t>(std::lround(255.0f * std::min(1.0f, 2.0f * t)));
    }
  Particle = Gpu.UploadTexture(n, n, rgba, "particle dot");
  return *Particle;
}

const std::string* GpuResources::ShaderSource(std::string_view path) {
  auto it = Shaders.find(path);
  if (it == Shaders.end()) {
    // Stays empty when reading throws; the stored entry then answers null without another read.
    std::optional<std::string> source;
    try {
      source = World::Current().Service<AssetDatabase>().ReadText(ContentPath(path));
    } catch (const ContentError& e) {
      ReportRenderProblem(std::string("shader ") + e.what());
    }
    it = Shaders.emplace(std::string(path), std::move(source)).first;
  }
  return it->second ? &*it->second : nullptr;
}

}  // namespace engine
