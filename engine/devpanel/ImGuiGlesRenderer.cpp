/*
 * Draws Dear ImGui's finished draw data with OpenGL ES 3. The constructor builds the shader
 * program, the vertex layout and the font texture, so it needs both a current GL context and an
 * ImGui context. Draw then saves GL state, uploads each list's vertices and indices, issues one
 * scissored draw call per command, and puts the saved state back. A zero Program marks a failed
 * build, and Draw then returns at once.
 */
#include "engine/devpanel/ImGuiGlesRenderer.h"
#include "engine/base/Report.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace engine {

namespace {

// The #version line must be the very first in the source, so it directly follows the opening of
// the raw string. Locations 0 to 2 match the attribute pointers set in the constructor.
const char* const VERTEX_SHADER = R"(#version 300 es
uniform mat4 Projection;
layout(location = 0) in vec2 Position;
layout(location = 1) in vec2 UV;
layout(location = 2) in vec4 Colour;
out vec2 FragUV;
out vec4 FragColour;
void main() {
  FragUV = UV;
  FragColour = Colour;
  gl_Position = Projection * vec4(Position, 0.0, 1.0);
})";

// GLSL ES gives fragment shaders no default float precision, so one has to be declared.
const char* const FRAGMENT_SHADER = R"(#version 300 es
precision mediump float;
uniform sampler2D Texture;
in vec2 FragUV;
in vec4 FragColour;
out vec4 Out;
void main() { Out = FragColour * texture(Texture, FragUV); })";

// Returns a shader the caller must delete, or 0 after reporting the driver's log.
GLuint Compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    ReportLine() << "developer panel shader refused by the GL driver: " << log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ImGuiGlesRenderer::ImGuiGlesRenderer() {
  const GLuint vs = Compile(GL_VERTEX_SHADER, VERTEX_SHADER);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
  if (vs && fs) {
    Program = glCreateProgram();
    glAttachShader(Program, vs);
    glAttachShader(Program, fs);
    glLinkProgram(Program);
    GLint ok = 0;
    glGetProgramiv(Program, GL_LINK_STATUS, &ok);
    if (!ok) {
      Report("developer panel shader did not link");
      glDeleteProgram(Program);
      Program = 0;
    }
  }
  // A shader attached to a program is only marked for deletion here and lives on until the program
  // goes.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  // The remaining ids stay 0 after a failed build, and the destructor skips those.
  if (!Program) return;
  ProjectionAt = glGetUniformLocation(Program, "Projection");
  TextureAt = glGetUniformLocation(Program, "Texture");

  glGenVertexArrays(1, &VertexArray);
  glGenBuffers(1, &VertexBuffer);
  glGenBuffers(1, &IndexBuffer);
  GLint oldArray = 0;
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &oldArray);
  glBindVertexArray(VertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, VertexBuffer);
  // The index buffer binding is recorded in the vertex array, so this has to happen while
  // VertexArray is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, IndexBuffer);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                        reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                        reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
  // Colours are four bytes, normalised for the shader: 255 arrives as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                        reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
  glBindVertexArray(static_cast<GLuint>(oldArray));

  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  GLint oldTexture = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &oldTexture);
  glGenTextures(1, &FontTexture);
  glBindTexture(GL_TEXTURE_2D, FontTexture);
  // Only level 0 is uploaded, and the default minifying filter expects mipmaps; without this the
  // texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(oldTexture));
  // The GL name travels through ImGui as a texture id, and Draw casts it back when it binds a
  // command's texture.
  ImGui::GetIO().Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(FontTexture)));
}

ImGuiGlesRenderer::~ImGuiGlesRenderer() {
  if (FontTexture) glDeleteTextures(1, &FontTexture);
  if (VertexBuffer) glDeleteBuffers(1, &VertexBuffer);
  if (IndexBuffer) glDeleteBuffers(1, &IndexBuffer);
  if (VertexArray) glDeleteVertexArrays(1, &VertexArray);
  if (Program) glDeleteProgram(Program);
}

void ImGuiGlesRenderer::Draw(const ImDrawData& data, glm::ivec2 framebuffer) {
  if (!Program || framebuffer.x <= 0 || framebuffer.y <= 0 || data.CmdListsCount == 0) return;
  GLint oldProgram = 0, oldArray = 0, oldTexture = 0, oldActive = 0, oldFramebuffer = 0, oldViewport[4] = {};
  glGetIntegerv(GL_CURRENT_PROGRAM, &oldProgram);
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &oldArray);
  glGetIntegerv(GL_ACTIVE_TEXTURE, &oldActive);
  // Unit 0 is selected before its binding is read, so the saved texture is the one this method
  // replaces.
  glActiveTexture(GL_TEXTURE0);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &oldTexture);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &oldFramebuffer);
  glGetIntegerv(GL_VIEWPORT, oldViewport);
  const GLboolean blend = glIsEnabled(GL_BLEND), cull = glIsEnabled(GL_CULL_FACE), depth = glIsEnabled(GL_DEPTH_TEST),
                  scissor = glIsEnabled(GL_SCISSOR_TEST);

  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, framebuffer.x, framebuffer.y);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha has its own factors so that drawing over an opaque window leaves it opaque: 0.5 over 1
  // gives 0.5 + 1 * 0.5 = 1.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);

  // ImGui's coordinates run from the display's top-left corner in its own units; the framebuffer
  // may have more pixels than those units (high-density screens).
  const ImVec2 origin = data.DisplayPos, size = data.DisplaySize;
  // Pixels per ImGui unit: a 2560 pixel framebuffer over a 1280 unit display gives 2.
  const ImVec2 scale(framebuffer.x / size.x, framebuffer.y / size.y);
  const float l = origin.x, r = origin.x + size.x, t = origin.y, b = origin.y + size.y;
  // Column by column, this maps left and right to -1 and 1, and top and bottom to 1 and -1. For a
  // 1280 by 720 display at origin 0, x = 1280 gives 2 - 1 = 1 and y = 720 gives -2 + 1 = -1.
  const float projection[16] = {2.0f / (r - l),    0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r),
                                (t + b) / (b - t), 0, 1};
  glUseProgram(Program);
  glUniformMatrix4fv(ProjectionAt, 1, GL_FALSE, projection);
  glUniform1i(TextureAt, 0);
  glBindVertexArray(VertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, VertexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, IndexBuffer);

  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& list = *data.CmdLists[n];
    // Each upload replaces the previous list's data, so a list's commands must be drawn before the
    // next list is loaded.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size) * sizeof(ImDrawVert),
                 list.VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.IdxBuffer.Size) * sizeof(ImDrawIdx),
                 list.IdxBuffer.Data, GL_STREAM_DRAW);
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      // A command with a callback carries no triangles for this loop to draw; the callback runs in
      // its place in the order.
      if (cmd.UserCallback) {
        cmd.UserCallback(&list, &cmd);
        continue;
      }
      // ClipRect holds two corners, (x, y) and (z, w), in ImGui's units; they become pixels still
      // measured from the top.
      const float x0 = (cmd.ClipRect.x - origin.x) * scale.x, y0 = (cmd.ClipRect.y - origin.y) * scale.y;
      const float x1 = (cmd.ClipRect.z - origin.x) * scale.x, y1 = (cmd.ClipRect.w - origin.y) * scale.y;
      // Besides saving a draw, this keeps negative sizes from glScissor, which rejects them.
      if (x1 <= x0 || y1 <= y0) continue;
      // GL measures the scissor box from the bottom edge. In a framebuffer 1440 high, a clip from
      // y0 = 100 to y1 = 300 starts at 1140 and is 200 high.
      glScissor(static_cast<GLint>(x0), static_cast<GLint>(framebuffer.y - y1), static_cast<GLsizei>(x1 - x0),
                static_cast<GLsizei>(y1 - y0));
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(cmd.GetTexID())));
      // IdxOffset counts indices while GL wants bytes: with 16-bit indices, offset 300 becomes
      // 600.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                     sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<std::uintptr_t>(cmd.IdxOffset) * sizeof(ImDrawIdx)));
    }
  }

  glUseProgram(static_cast<GLuint>(oldProgram));
  glBindVertexArray(static_cast<GLuint>(oldArray));
  // The texture goes back while unit 0 is still active; switching units first would bind it to the
  // wrong one.
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(oldTexture));
  glActiveTexture(static_cast<GLenum>(oldActive));
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(oldFramebuffer));
  glViewport(oldViewport[0], oldViewport[1], oldViewport[2], oldViewport[3]);
  auto restore = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
  restore(GL_BLEND, blend);
  restore(GL_CULL_FACE, cull);
  restore(GL_DEPTH_TEST, depth);
  restore(GL_SCISSOR_TEST, scissor);
}

}  // namespace engine
