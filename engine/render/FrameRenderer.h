#pragma once
// Draws a RenderFrame with OpenGL ES 3.0. The renderer owns meshes, textures and cached texts on the GPU
// and knows nothing of scene objects. It needs the window's GL context current for its whole life
// (create it after the window, destroy it before).
//
// One frame, in order: the shadow map (opaque casters seen from the light), the opaque instances
// grouped by mesh and texture (one instanced draw call per group), the transparent instances far to
// near, the billboards far to near, the full-screen image pass when the frame names one, then the UI
// items in their order. Everything is drawn into the renderer's own picture, which is then copied to
// the window's framebuffer; the picture stays readable until the next Draw.
#include "engine/geometry/MeshData.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderHandles.h"
#include "engine/render/TextCache.h"

#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PassStats {
  int DrawCalls = 0;
  std::int64_t Triangles = 0;
};

struct FrameStats {
  PassStats Shadow;
  PassStats Opaque;
  PassStats Transparent;
  PassStats Billboards;
  PassStats ImagePass;
  PassStats Ui;
  int MeshInstances = 0;     // drawn, opaque and transparent
  int CoarserInstances = 0;  // of them, drawn with a coarser mesh of their shape (small on the screen)
  int ShadowMapSize = 0;     // edge in texels; 0 without shadows
  int SkippedInstances = 0;  // stale or empty mesh handle, or a matrix that is not finite
  int StaleTextures = 0;     // texture handles no longer live, drawn as plain colour
  int SkippedTexts = 0;      // UI texts with a missing font or nothing to draw

  int DrawCalls() const;
  std::int64_t Triangles() const;
};

// Pixels read back from the GPU, RGBA 8 bits per channel, rows from the top.
struct PixelImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Rgba;

  // (0, 0) is the top-left pixel; outside the image answers transparent black.
  glm::u8vec4 At(int x, int y) const;
};

// Where a text of the frame's UI was drawn.
struct DrawnText {
  std::size_t Item = 0;  // its index in RenderFrame::Ui
  glm::vec4 Rect{0.0f};  // x, y (top left, pixels from the top left of the picture), width, height
  int Padding = 0;       // pixels of outline inside Rect on each side
};

// Full draws everything the frame names. Reduced is for a processor rasterising the picture: it
// leaves the shadows out, lights meshes at their vertices and draws the picture at half its width and
// height, stretched to the whole (see RenderScale), samples the interface's images from their nearest
// mip level instead of blending two, and hands each run of meshes to the driver as soon as
// it is issued, so that its rasteriser threads fill pixels while the vertices of the next run are
// shaded (a tiled GPU would store and reload its tiles). It is chosen on such drivers (Mesa's llvmpipe, ...),
// and QUORVEL_RENDER_QUALITY=full or reduced overrides the choice.
enum class RenderQuality { Full, Reduced };

class FrameRenderer;

// How creating went: FrameRenderer is null exactly when Error says why.
struct FrameRendererCreation {
  std::unique_ptr<engine::FrameRenderer> FrameRenderer;
  std::string Error;
};

class FrameRenderer {
 public:
  // Needs a current OpenGL ES 3.0 context; fails (with Error, reported on stderr) without one.
  static FrameRendererCreation Create();
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  // A custom mesh (the ground, decorations). Refused with a report naming `name` and the reason when it
  // is empty, an index is out of range, the index count is not a multiple of 3, normal or UV counts do
  // not match the positions, or a value is not finite; then the handle is none.
  MeshHandle UploadMesh(const MeshData& mesh, std::string_view name);
  // Releasing a built-in mesh or a stale handle does nothing.
  void ReleaseMesh(MeshHandle mesh);
  bool IsLive(MeshHandle mesh) const;
  // Instances of `mesh` whose round radius (half the longest axis of their model) covers at most
  // `belowPixelRadius` pixels on the screen, and texels of the shadow map when they cast, are drawn
  // with `coarser` instead: a simpler mesh of the same shape that looks the same at that size. The
  // built-in round shapes come with theirs (MeshBuilder::CoarserMeshes).
  void SetCoarserMesh(MeshHandle mesh, MeshHandle coarser, float belowPixelRadius);

  // A PNG (or any format SDL_image reads) from its file's bytes, which the caller read through the
  // asset database. Bytes that do not decode are reported with `name` and the handle is none.
  TextureHandle DecodeTexture(std::string_view bytes, std::string_view name);
  // RGBA 8 bits per channel, rows from the top; refused (none) when the size does not match the bytes.
  TextureHandle UploadTexture(int width, int height, std::span<const std::uint8_t> rgba, std::string_view name);
  void ReleaseTexture(TextureHandle texture);
  // Pixels; (0, 0) for a stale or empty handle.
  glm::ivec2 TextureSize(TextureHandle texture) const;

  void Draw(const RenderFrame& frame);
  // Draw in two halves, for a caller that has work to do between them: DrawScene draws the frame's
  // meshes and billboards and hands them to the driver, which may fill their pixels on threads of its
  // own meanwhile; FinishFrame then draws the same frame's image pass and UI (its Ui may be filled in
  // between) and puts the picture in the window. FinishFrame without a DrawScene before it does nothing.
  void DrawScene(const RenderFrame& frame);
  void FinishFrame(const RenderFrame& frame);
  // Where Draw puts the picture in the window: at `offset` pixels from the lower-left corner of a
  // window of `window` pixels, the rest of the window painted `fill`. By default the picture is the
  // window.
  void Present(glm::ivec2 window, glm::ivec2 offset, glm::vec4 fill);

  // Counters of the last Draw.
  const FrameStats& Stats() const;

  RenderQuality Quality() const;
  // Also sets the render scale to the quality's own.
  void SetQuality(RenderQuality quality);
  // The share of the picture's width and height that is drawn, then stretched over the whole picture:
  // 1 at the full quality, a half at the reduced one. Clamped to 0.25..1. The picture keeps its size,
  // its place in the window and the pixels its UI is given in.
  float RenderScale() const;
  void SetRenderScale(float scale);

  // The last frame's picture, UI included (empty before the first Draw).
  PixelImage ReadPixels() const;
  // The window as the last Draw left it: the picture where Present puts it, the rest filled.
  PixelImage ReadWindowPixels() const;
  // Writes the window as the last Draw left it as PNG; false (reported with the path and reason)
  // when it cannot.
  bool Screenshot(const std::string& path) const;

  FontLibrary& Fonts();
  TextCache& Texts();
  // The texts of the last Draw as they landed on the picture, in drawing order.
  const std::vector<DrawnText>& DrawnTexts() const;

  // Waits until the GPU has finished every command so far (for measurements).
  void WaitIdle();

 private:
  struct State;
  FrameRenderer();
  std::unique_ptr<State> S;
};

}  // namespace engine
