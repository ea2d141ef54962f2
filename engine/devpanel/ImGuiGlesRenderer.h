#pragma once
#include <glm/vec2.hpp>

struct ImDrawData;

namespace engine {

// Draws Dear ImGui's draw lists into the current GL ES 3 context's default framebuffer: one shader,
// one vertex and index buffer refilled per list, the font atlas as one texture, scissor rectangles
// per command. Made and freed with the context current; leaves the GL state it changes as it found
// the parts our renderer relies on (program, vertex array, blending, scissor, depth, culling).
class ImGuiGlesRenderer {
 public:
  // Builds the shader and the font texture of the current ImGui context.
  ImGuiGlesRenderer();
  ~ImGuiGlesRenderer();
  ImGuiGlesRenderer(const ImGuiGlesRenderer&) = delete;
  ImGuiGlesRenderer& operator=(const ImGuiGlesRenderer&) = delete;

  // False when the shader did not build (reported once); Draw then does nothing.
  bool Ready() const { return Program != 0; }
  // `framebuffer`: the window's size in pixels.
  void Draw(const ImDrawData& data, glm::ivec2 framebuffer);

 private:
  unsigned Program = 0, VertexArray = 0, VertexBuffer = 0, IndexBuffer = 0, FontTexture = 0;
  int ProjectionAt = -1, TextureAt = -1;
};

}  // namespace engine
