#include "engine/render/FrameRenderer.h"

#include "engine/base/Report.h"
#include "engine/core/SlotMap.h"
#include "engine/geometry/MeshBuilder.h"
#include "engine/render/RenderShaders.h"
#include "engine/render/ShadowFrustum.h"
#include "engine/render/internal/SpriteAtlas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace engine {

namespace {

constexpr int MAX_TARGET_EDGE = 8192;
constexpr int MIN_SHADOW_MAP = 256;
constexpr int MAX_SHADOW_MAP = 4096;
// Depth bias of the shadow pass, in GL's polygon-offset units (slope factor, constant).
constexpr float SHADOW_SLOPE_BIAS = 2.0f;
constexpr float SHADOW_CONSTANT_BIAS = 4.0f;
// How far along its normal a receiver looks up the shadow map, in shadow texels.
constexpr float SHADOW_NORMAL_OFFSET_TEXELS = 1.5f;
// The share of the picture's width and height drawn at the reduced quality, stretched to the whole
// picture when shown: a processor filling pixels pays for each one.
constexpr float REDUCED_RENDER_SCALE = 0.5f;

// Layout of the mesh vertex buffers. StoreMesh binds the three members to attributes 0, 1 and 2 by
// offsetof; the per-instance data starts at attribute 3.
struct Vertex {
  glm::vec3 Position;
  glm::vec3 Normal;
  glm::vec2 Uv;
};

constexpr std::uint32_t NO_MESH = ~0u;

struct MeshSlot {
  GLuint Vao = 0;
  GLuint Vbo = 0;
  GLuint Ibo = 0;
  GLsizei IndexCount = 0;
  std::uint32_t Coarser = NO_MESH;  // drawn instead at CoarserBelow pixels of round radius or less
  float CoarserBelow = 0.0f;
};

struct TextureSlot {
  GLuint Texture = 0;
  glm::ivec2 Size{0};
};

// One instance as the GPU reads it, 96 bytes: four matrix columns at 0, 16, 32 and 48, then Colour
// at 64 and Emission at 80. BindMeshInstances spells out this layout, so change the two together.
struct MeshInstanceData {
  glm::mat4 Model;
  glm::vec4 Colour;
  glm::vec4 Emission;  // w = 1 when unlit
};

// Three tightly packed vec4s, read at byte offsets 0, 16 and 32 by DrawBillboards. The width
// travels in PositionWidth.w and the height in Height.x.
struct BillboardData {
  glm::vec4 PositionWidth;
  glm::vec4 Colour;
  glm::vec4 Height;
};

struct UiData {
  glm::vec4 Rect;
  glm::vec4 UvRect;
  glm::vec4 Colour;
  glm::vec4 Fill;  // x = mode (0 none, 1 horizontal, 2 radial), y = amount, z = radial start (turns), w = +1 clockwise
  glm::vec4 Source{0.0f};  // x = 1: from the text atlas (texture unit 1), else from unit 0
  glm::vec4 Inner{0.0f};   // an opaque rectangle drawn over the quad by it (x0, y0, x1, y1 in pixels), or none
  glm::vec4 InnerColour{0.0f};
};

// What a UI instance draws from on texture unit 0; text-atlas instances draw with any of them.
constexpr GLuint ANY_TEXTURE = ~0u;

// One draw of UI instances [Begin, End), with the shader variant for Needs.
struct UiRun {
  std::size_t Begin = 0;
  std::size_t End = 0;
  GLuint Texture = ANY_TEXTURE;
  int Needs = 0;
};

// The most draws that the images of one run of UI instances are split into around texts left in place.
constexpr std::size_t MAX_UI_PIECES = 3;

// Whether two UI rectangles (x, y, width, height) share a pixel: edges that only touch share none.
bool Overlap(const glm::vec4& a, const glm::vec4& b) {
  return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

struct Program {
  GLuint Id = 0;
  std::unordered_map<std::string, GLint> Locations;

  // Looks a location up once and remembers it, also the -1 that GL returns for a name the program
  // does not use; glUniform calls ignore -1. Id must be set before the first call, or wrong
  // answers would be kept.
  GLint Uniform(const std::string& name) {
    auto it = Locations.find(name);
    if (it == Locations.end()) it = Locations.emplace(name, glGetUniformLocation(Id, name.c_str())).first;
    return it->second;
  }
};

// Returns 0 with log filled when the source does not compile; on success log is left untouched.
GLuint CompileShader(GLenum type, const std::string& source, std::string& log) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating zero and may be 0, so at least one byte is
    // allocated. Going through c_str() below drops the terminator from the message.
    std::string info(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, info.data());
    log = (type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + std::string(info.c_str());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Zero, with the compiler's or linker's log, when the sources do not build.
GLuint LinkProgram(const std::string& vertex, const std::string& fragment, std::string& log) {
  GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, log);
  if (!vs) return 0;
  GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment, log);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Deleting an attached shader just marks it; GL frees it together with the program. Doing it
  // here covers both the success and the failure path.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string info(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, info.data());
    log = "link: " + std::string(info.c_str());
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// An offscreen picture: colour texture and, for the 3D pass, a depth buffer.
struct Target {
  GLuint Fbo = 0;
  GLuint ColourTexture = 0;
  GLuint Depth = 0;
  glm::ivec2 Size{0};

  void Ensure(glm::ivec2 size, bool withDepth) {
    if (Fbo && size == Size && (Depth != 0) == withDepth) return;
    Destroy();
    Size = size;
    glGenTextures(1, &ColourTexture);
    glBindTexture(GL_TEXTURE_2D, ColourTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &Fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, Fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, ColourTexture, 0);
    if (withDepth) {
      glGenRenderbuffers(1, &Depth);
      glBindRenderbuffer(GL_RENDERBUFFER, Depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, Depth);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      ReportLine() << "renderer: offscreen picture of " << size.x << "x" << size.y << " is incomplete (0x" << std::hex
                   << status << ")";
    }
  }

  void Destroy() {
    if (Fbo) glDeleteFramebuffers(1, &Fbo);
    if (ColourTexture) glDeleteTextures(1, &ColourTexture);
    if (Depth) glDeleteRenderbuffers(1, &Depth);
    Fbo = ColourTexture = Depth = 0;
    Size = glm::ivec2(0);
  }
};

// Used to drop instances before they are sorted: a NaN depth compares false both ways and would
// break the ordering std::stable_sort needs.
bool Finite(const glm::mat4& m) {
  const float* p = glm::value_ptr(m);
  for (int i = 0; i < 16; ++i) {
    if (!std::isfinite(p[i])) return false;
  }
  return true;
}

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Records a per-instance attribute: the divisor of 1 moves it on once per instance instead of once
// per vertex. It writes into the bound vertex array and takes the buffer bound to GL_ARRAY_BUFFER,
// so both must be bound first.
void SetFloatAttribute(GLuint location, GLint components, GLsizei stride, GLintptr offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  glVertexAttribDivisor(location, 1);
}

// Replaces the whole contents of the buffer and leaves it bound to GL_ARRAY_BUFFER. Zero bytes is
// allowed and gives an empty store.
void UploadStream(GLuint buffer, const void* data, std::size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  // A fresh store each frame lets the driver keep drawing from the old one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}

// Reduced on a driver that rasterises on the processor, unless QUORVEL_RENDER_QUALITY says "full" (or
// "reduced" for any driver).
RenderQuality ChosenQuality() {
  if (const char* asked = std::getenv("QUORVEL_RENDER_QUALITY")) {
    if (std::string_view(asked) == "full") return RenderQuality::Full;
    if (std::string_view(asked) == "reduced") return RenderQuality::Reduced;
    ReportLine() << "renderer: QUORVEL_RENDER_QUALITY=" << asked << " is neither full nor reduced; ignored";
  }
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string_view renderer = name ? name : "";
  for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
    if (renderer.find(software) != std::string_view::npos) return RenderQuality::Reduced;
  return RenderQuality::Full;
}

// A shadow map with about one texel for each pixel the shadow box's middle covers on the screen.
int FittedShadowMapSize(const RenderFrame& frame, glm::ivec2 picture) {
  constexpr int fittedMax = ShadowSettings::FittedMax;
  const ShadowFrustum unit = ShadowFrustum::Fit(frame.Light.Direction, frame.Shadows.BoxMin, frame.Shadows.BoxMax, 1);
  const glm::vec3 middle = 0.5f * (frame.Shadows.BoxMin + frame.Shadows.BoxMax);
  const float w = (frame.Camera.Projection * frame.Camera.View * glm::vec4(middle, 1.0f)).w;
  if (!unit.Valid || !(w > 1e-6f)) return fittedMax;
  const float pixelsPerUnit = std::abs(frame.Camera.Projection[1][1]) * 0.5f * static_cast<float>(picture.y) / w;
  const float texels = unit.TexelWorldSize * pixelsPerUnit;  // the box's extent seen from the light, in pixels
  int edge = ShadowSettings::FittedMin;
  while (edge < fittedMax && static_cast<float>(edge) < texels) edge *= 2;
  return edge;
}

struct MeshItem {
  std::uint32_t Mesh;
  GLuint Texture;
  float ViewDepth;  // view-space z of the instance's origin (more negative is farther)
  MeshInstanceData Data;
};

// An opaque instance as the shadow map sees it: it may be drawn coarser there than on the screen.
struct CasterItem {
  std::uint32_t Mesh;
  MeshInstanceData Data;
};

}  // namespace

int FrameStats::DrawCalls() const {
  return Shadow.DrawCalls + Opaque.DrawCalls + Transparent.DrawCalls + Billboards.DrawCalls + ImagePass.DrawCalls +
         Ui.DrawCalls;
}

std::int64_t FrameStats::Triangles() const {
  return Shadow.Triangles + Opaque.Triangles + Transparent.Triangles + Billboards.Triangles + ImagePass.Triangles +
         Ui.Triangles;
}

glm::u8vec4 PixelImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width || y >= Height) return glm::u8vec4(0);
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 4;
  return {Rgba[i], Rgba[i + 1], Rgba[i + 2], Rgba[i + 3]};
}

struct FrameRenderer::State {
  SlotMap<MeshSlot> MeshSlots;
  SlotMap<TextureSlot> Textures;
  GLuint WhiteTexture = 0;

  // Mesh programs by [textured][lighting]: per pixel, shadowed, at the vertices, at the vertices for
  // front faces only (the opaque meshes, drawn with the faces away from the camera culled).
  Program MeshPrograms[2][4];
  Program DepthProgram, BillboardProgram;
  Program UiPrograms[shaders::UI_VARIANTS];  // by what the quads ask of their pixels (shaders::UI_SPRITES, ...)
  RenderQuality QualityLevel = RenderQuality::Full;
  float Scale = 1.0f;
  // At the reduced quality each run of meshes goes to the driver as soon as it is issued: a driver that
  // rasterises on threads of its own then fills the pixels of one run while this thread shades the
  // vertices of the next, instead of starting on the pixels when the whole frame is in.
  bool FlushRuns = false;
  // Full-screen materials by source text; Id 0 marks a source that failed (reported once).
  std::unordered_map<std::string, Program> FullscreenPrograms;

  GLuint QuadVao = 0, QuadVbo = 0, EmptyVao = 0;
  GLuint MeshInstanceVbo = 0, BillboardVbo = 0, UiVbo = 0;
  GLuint ShadowFbo = 0, ShadowMap = 0;
  int ShadowSize = 0;

  Target Scene, Final;
  // DrawScene's picture waits for FinishFrame: drawn at DrawnSize, shown at DrawnPicture.
  bool SceneDrawn = false;
  glm::ivec2 DrawnSize{0}, DrawnPicture{0};
  Target* Shown = nullptr;  // the picture of the last frame, drawn at Shown->Size
  glm::ivec2 Picture{0};    // the size it is shown at
  Target Stretched;         // the picture stretched to Picture, for reading back
  // Stretches a smaller picture: drawn, which a software driver does in a fraction of a scaled blit.
  FullscreenMaterial StretchMaterial{
      "stretch", "void main() { FragColour = texture(SourceImage, ScreenUv); }", {}, {}, {}};
  // Where the picture goes in the window; a window of size 0 is the picture's own size.
  glm::ivec2 Window{0}, Offset{0};
  glm::vec4 FillColour{0.0f, 0.0f, 0.0f, 1.0f};
  FrameStats Stats;

  FontLibrary FontLib;
  TextCache Labels{FontLib};
  std::vector<DrawnText> Drawn;
  std::unique_ptr<SpriteAtlas> Sprites;
  std::vector<UiData> UiInstances;
  std::vector<GLuint> UiTextures;     // texture unit 0 of each instance, or ANY_TEXTURE
  std::vector<std::uint8_t> UiNeeds;  // what each instance asks of its pixels
  std::vector<UiRun> UiRuns;
  std::vector<std::uint8_t> UiLater;  // by instance of a run: 1 for a quad drawn after the rest of its run
  std::vector<UiData> UiLaterData;
  std::vector<std::uint8_t> UiLaterNeeds;

  std::vector<MeshItem> OpaqueItems, TransparentItems;
  std::vector<CasterItem> Casters;
  std::vector<MeshInstanceData> InstanceData;

  ~State() {
    for (std::uint32_t index = 0; index < MeshSlots.SlotCount(); ++index) {
      if (!MeshSlots.IsLive(index)) continue;
      MeshSlot& m = MeshSlots[index];
      glDeleteVertexArrays(1, &m.Vao);
      glDeleteBuffers(1, &m.Vbo);
      glDeleteBuffers(1, &m.Ibo);
    }
    for (std::uint32_t index = 0; index < Textures.SlotCount(); ++index) {
      if (Textures.IsLive(index)) glDeleteTextures(1, &Textures[index].Texture);
    }
    for (auto& [source, program] : FullscreenPrograms) {
      if (program.Id) glDeleteProgram(program.Id);
    }
    for (auto& programs : MeshPrograms)
      for (Program& p : programs)
        if (p.Id) glDeleteProgram(p.Id);
    for (Program* p : {&DepthProgram, &BillboardProgram}) {
      if (p->Id) glDeleteProgram(p->Id);
    }
    for (Program& p : UiPrograms)
      if (p.Id) glDeleteProgram(p.Id);
    glDeleteTextures(1, &WhiteTexture);
    glDeleteVertexArrays(1, &QuadVao);
    glDeleteVertexArrays(1, &EmptyVao);
    GLuint buffers[] = {QuadVbo, MeshInstanceVbo, BillboardVbo, UiVbo};
    glDeleteBuffers(4, buffers);
    if (ShadowFbo) glDeleteFramebuffers(1, &ShadowFbo);
    if (ShadowMap) glDeleteTextures(1, &ShadowMap);
    Scene.Destroy();
    Final.Destroy();
    Stretched.Destroy();
  }

  const MeshSlot* LiveMesh(MeshHandle handle) const { return MeshSlots.Find(handle.Index, handle.Generation); }

  const TextureSlot* LiveTexture(TextureHandle handle) const { return Textures.Find(handle.Index, handle.Generation); }

  // White for none; white and counted for a handle that is no longer live.
  GLuint ResolveTexture(TextureHandle handle) {
    if (!handle) return WhiteTexture;
    if (const TextureSlot* slot = LiveTexture(handle)) return slot->Texture;
    ++Stats.StaleTextures;
    return WhiteTexture;
  }

  MeshHandle StoreMesh(const MeshData& mesh, std::optional<std::uint32_t> fixedIndex);
  TextureHandle StoreTexture(int width, int height, const std::uint8_t* rgba, bool repeat);
  void EnsureShadowMap(int size);
  Program* FullscreenProgram(const FullscreenMaterial& material);

  void DrawShadows(const ShadowFrustum& frustum);
  void DrawMeshes(const RenderFrame& frame, const ShadowFrustum& frustum);
  void DrawBillboards(const RenderFrame& frame);
  bool DrawImagePass(const RenderFrame& frame, glm::ivec2 size);
  // Binds framebuffer `to` with its viewport at `at` of `size` pixels, and `program` reading `source`
  // as its SourceImage, for one full-screen triangle.
  void BeginFullscreen(Program& program, const Target& source, GLuint to, glm::ivec2 at, glm::ivec2 size);
  // Draws `from` over the `size` pixels at `at` of framebuffer `to`, filtered.
  void Stretch(const Target& from, GLuint to, glm::ivec2 at, glm::ivec2 size);
  // `picture`: the size the UI's pixels are given in, drawn over the whole of `target`.
  void DrawUi(const RenderFrame& frame, Target& target, glm::ivec2 picture);
  // Splits the gathered UI instances into draws (UiRuns), reordering them where no pixel changes.
  void BuildUiRuns();

  // GL ES draws here take no first-instance number, so a run is selected by moving the attribute
  // offsets: instance 5 starts at byte 480. The mesh's vertex array must be bound first, as it
  // records these settings.
  void BindMeshInstances(std::size_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, MeshInstanceVbo);
    const auto stride = static_cast<GLsizei>(sizeof(MeshInstanceData));
    const auto base = static_cast<GLintptr>(firstInstance * sizeof(MeshInstanceData));
    // A mat4 attribute takes four locations, one per column, here 3 to 6.
    for (GLuint c = 0; c < 4; ++c) SetFloatAttribute(3 + c, 4, stride, base + static_cast<GLintptr>(16 * c));
    SetFloatAttribute(7, 4, stride, base + static_cast<GLintptr>(offsetof(MeshInstanceData, Colour)));
    SetFloatAttribute(8, 4, stride, base + static_cast<GLintptr>(offsetof(MeshInstanceData, Emission)));
  }
};

MeshHandle FrameRenderer::State::StoreMesh(const MeshData& mesh, std::optional<std::uint32_t> fixedIndex) {
  std::vector<Vertex> vertices(mesh.Positions.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    vertices[i].Position = mesh.Positions[i];
    vertices[i].Normal = mesh.Normals.empty() ? glm::vec3(0.0f) : mesh.Normals[i];
    vertices[i].Uv = mesh.Uvs.empty() ? glm::vec2(0.0f) : mesh.Uvs[i];
  }
  if (mesh.Normals.empty()) {
    // Smooth normals: each vertex sums the area-weighted normals of its triangles.
    for (std::size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
      Vertex& a = vertices[mesh.Indices[t]];
      Vertex& b = vertices[mesh.Indices[t + 1]];
      Vertex& c = vertices[mesh.Indices[t + 2]];
      const glm::vec3 n = glm::cross(b.Position - a.Position, c.Position - a.Position);
      a.Normal += n;
      b.Normal += n;
      c.Normal += n;
    }
    for (Vertex& v : vertices) {
      const float length = glm::length(v.Normal);
      v.Normal = length > 1e-12f ? v.Normal / length : glm::vec3(0, 1, 0);
    }
  }

  std::uint32_t index = 0;
  if (fixedIndex) {
    index = *fixedIndex;
    MeshSlots.InsertAt(index);
  } else {
    index = MeshSlots.Insert();
  }
  MeshSlot& slot = MeshSlots[index];
  glGenVertexArrays(1, &slot.Vao);
  glBindVertexArray(slot.Vao);
  glGenBuffers(1, &slot.Vbo);
  glBindBuffer(GL_ARRAY_BUFFER, slot.Vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, Position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, Normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, Uv)));
  glGenBuffers(1, &slot.Ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot.Ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices.size() * sizeof(std::uint32_t)),
               mesh.Indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  slot.IndexCount = static_cast<GLsizei>(mesh.Indices.size());
  return MeshHandle{index, MeshSlots.GenerationAt(index)};
}

TextureHandle FrameRenderer::State::StoreTexture(int width, int height, const std::uint8_t* rgba, bool repeat) {
  const std::uint32_t index = Textures.Insert();
  TextureSlot& slot = Textures[index];
  glGenTextures(1, &slot.Texture);
  glBindTexture(GL_TEXTURE_2D, slot.Texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  slot.Size = {width, height};
  return TextureHandle{index, Textures.GenerationAt(index)};
}

void FrameRenderer::State::EnsureShadowMap(int size) {
  if (ShadowMap && ShadowSize == size) return;
  if (ShadowFbo) glDeleteFramebuffers(1, &ShadowFbo);
  if (ShadowMap) glDeleteTextures(1, &ShadowMap);
  ShadowSize = size;
  glGenTextures(1, &ShadowMap);
  glBindTexture(GL_TEXTURE_2D, ShadowMap);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // Hardware comparison with linear filtering: each lookup is already a 2x2 percentage-closer filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Makes a lookup compare a reference depth with the stored one. With GL_LEQUAL the result is 1
  // where the reference is no farther than the nearest caster, that is, where the light arrives.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &ShadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, ShadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, ShadowMap, 0);
  const GLenum none = GL_NONE;
  // The framebuffer has depth alone, so colour output and reading are switched off for it.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
}

Program* FrameRenderer::State::FullscreenProgram(const FullscreenMaterial& material) {
  auto it = FullscreenPrograms.find(material.FragmentSource);
  if (it == FullscreenPrograms.end()) {
    std::string log;
    Program program;
    program.Id = LinkProgram(shaders::FULLSCREEN_VERTEX,
                             std::string(shaders::FULLSCREEN_PRELUDE) + material.FragmentSource, log);
    if (!program.Id) {
      ReportLine() << "renderer: full-screen material '" << material.Name
                   << "' refused, drawing the picture plainly: " << log;
    }
    it = FullscreenPrograms.emplace(material.FragmentSource, std::move(program)).first;
  }
  return it->second.Id ? &it->second : nullptr;
}

void FrameRenderer::State::DrawShadows(const ShadowFrustum& frustum) {
  EnsureShadowMap(ShadowSize);
  glBindFramebuffer(GL_FRAMEBUFFER, ShadowFbo);
  glViewport(0, 0, ShadowSize, ShadowSize);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(SHADOW_SLOPE_BIAS, SHADOW_CONSTANT_BIAS);
  glUseProgram(DepthProgram.Id);
  glUniformMatrix4fv(DepthProgram.Uniform("uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(frustum.ViewProjection));
  // The casters' instances follow the opaque and transparent ones; depth needs no texture, so one
  // draw for each mesh.
  const std::size_t firstCaster = OpaqueItems.size() + TransparentItems.size();
  std::size_t i = 0;
  while (i < Casters.size()) {
    std::size_t end = i + 1;
    while (end < Casters.size() && Casters[end].Mesh == Casters[i].Mesh) ++end;
    const MeshSlot& mesh = MeshSlots[Casters[i].Mesh];
    glBindVertexArray(mesh.Vao);
    BindMeshInstances(firstCaster + i);
    const auto count = static_cast<GLsizei>(end - i);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount, GL_UNSIGNED_INT, nullptr, count);
    ++Stats.Shadow.DrawCalls;
    Stats.Shadow.Triangles += static_cast<std::int64_t>(mesh.IndexCount / 3) * count;
    i = end;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void FrameRenderer::State::DrawMeshes(const RenderFrame& frame, const ShadowFrustum& frustum) {
  const glm::mat4 viewProjection = frame.Camera.Projection * frame.Camera.View;
  const float texel = ShadowSize > 0 ? 1.0f / static_cast<float>(ShadowSize) : 0.0f;
  const float spread =
      std::isfinite(frame.Shadows.SoftnessTexels) ? std::clamp(frame.Shadows.SoftnessTexels, 0.0f, 8.0f) / 1.5f : 1.0f;
  glm::vec3 toLight = -frame.Light.Direction;
  toLight = Finite(toLight) && glm::length(toLight) > 1e-6f ? glm::normalize(toLight) : glm::vec3(0, 1, 0);
  const glm::vec3 lightColour = frame.Light.Colour * frame.Light.Intensity;
  // Lit at every pixel, shadowed or not; or, at the reduced quality, lit at the vertices: the picture
  // of smooth low-poly shapes and flat ground is the same, at a fraction of the work per pixel.
  const int lighting = frustum.Valid ? 1 : QualityLevel == RenderQuality::Reduced ? 2 : 0;
  // Opaque meshes are drawn with their faces away from the camera culled.
  const int opaqueLighting = lighting == 2 ? 3 : lighting;
  for (int textured = 0; textured < 2; ++textured)
    for (int variant : {lighting, opaqueLighting}) {
      Program& program = MeshPrograms[textured][variant];
      glUseProgram(program.Id);
      glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
      glUniformMatrix4fv(program.Uniform("uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(frustum.ViewProjection));
      glUniform1f(program.Uniform("uNormalOffset"), frustum.TexelWorldSize * SHADOW_NORMAL_OFFSET_TEXELS);
      glUniform2f(program.Uniform("uShadowTexel"), texel, texel);
      glUniform1f(program.Uniform("uShadowSpread"), spread);
      glUniform3fv(program.Uniform("uToLight"), 1, glm::value_ptr(toLight));
      glUniform3fv(program.Uniform("uLightColour"), 1, glm::value_ptr(lightColour));
      glUniform3fv(program.Uniform("uAmbient"), 1, glm::value_ptr(frame.Light.Ambient));
      glUniform1i(program.Uniform("uTexture"), 0);
      glUniform1i(program.Uniform("uShadowMap"), 1);
    }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, frustum.Valid ? ShadowMap : 0);
  glActiveTexture(GL_TEXTURE0);

  auto drawRuns = [&](const std::vector<MeshItem>& items, std::size_t firstInstance, PassStats& stats, int lit) {
    std::size_t i = 0;
    while (i < items.size()) {
      std::size_t end = i + 1;
      while (end < items.size() && items[end].Mesh == items[i].Mesh && items[end].Texture == items[i].Texture) ++end;
      const MeshSlot& mesh = MeshSlots[items[i].Mesh];
      glUseProgram(MeshPrograms[items[i].Texture != WhiteTexture ? 1 : 0][lit].Id);
      glBindVertexArray(mesh.Vao);
      BindMeshInstances(firstInstance + i);
      glBindTexture(GL_TEXTURE_2D, items[i].Texture);
      const auto count = static_cast<GLsizei>(end - i);
      glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount, GL_UNSIGNED_INT, nullptr, count);
      ++stats.DrawCalls;
      stats.Triangles += static_cast<std::int64_t>(mesh.IndexCount / 3) * count;
      if (FlushRuns) glFlush();
      i = end;
    }
  };

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // A view that mirrors the world (a camera that looks along its +z, as the engine's cameras do) turns
  // every triangle's winding on the screen: the faces towards the camera then wind clockwise.
  glFrontFace(glm::determinant(glm::mat3(frame.Camera.View)) < 0.0f ? GL_CW : GL_CCW);
  glDisable(GL_BLEND);
  drawRuns(OpaqueItems, 0, Stats.Opaque, opaqueLighting);
  glFrontFace(GL_CCW);

  // Flat transparent shapes are seen from both sides; they test depth but leave it for what follows.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  drawRuns(TransparentItems, OpaqueItems.size(), Stats.Transparent, lighting);
}

void FrameRenderer::State::DrawBillboards(const RenderFrame& frame) {
  if (frame.Billboards.empty()) return;
  struct Item {
    float Depth;
    GLuint Texture;
    BillboardData Data;
  };
  std::vector<Item> items;
  items.reserve(frame.Billboards.size());
  for (const Billboard& b : frame.Billboards) {
    if (!Finite(b.Position) || !std::isfinite(b.Size.x) || !std::isfinite(b.Size.y)) continue;
    const float depth = (frame.Camera.View * glm::vec4(b.Position, 1.0f)).z;
    items.push_back(
        {depth, ResolveTexture(b.Texture), {glm::vec4(b.Position, b.Size.x), b.Colour, glm::vec4(b.Size.y, 0, 0, 0)}});
  }
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.Depth < b.Depth; });
  std::vector<BillboardData> data;
  data.reserve(items.size());
  for (const Item& item : items) data.push_back(item.Data);
  UploadStream(BillboardVbo, data.data(), data.size() * sizeof(BillboardData));

  const glm::mat4 viewProjection = frame.Camera.Projection * frame.Camera.View;
  const glm::mat4 cameraToWorld = glm::inverse(frame.Camera.View);
  glUseProgram(BillboardProgram.Id);
  glUniformMatrix4fv(BillboardProgram.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(BillboardProgram.Uniform("uCameraRight"), 1, glm::value_ptr(glm::vec3(cameraToWorld[0])));
  glUniform3fv(BillboardProgram.Uniform("uCameraUp"), 1, glm::value_ptr(glm::vec3(cameraToWorld[1])));
  glUniform1i(BillboardProgram.Uniform("uTexture"), 0);
  glBindVertexArray(QuadVao);
  const auto stride = static_cast<GLsizei>(sizeof(BillboardData));
  std::size_t i = 0;
  while (i < items.size()) {
    std::size_t end = i + 1;
    while (end < items.size() && items[end].Texture == items[i].Texture) ++end;
    glBindBuffer(GL_ARRAY_BUFFER, BillboardVbo);
    const auto base = static_cast<GLintptr>(i * sizeof(BillboardData));
    SetFloatAttribute(3, 4, stride, base);
    SetFloatAttribute(4, 4, stride, base + 16);
    SetFloatAttribute(5, 4, stride, base + 32);
    glBindTexture(GL_TEXTURE_2D, items[i].Texture);
    const auto count = static_cast<GLsizei>(end - i);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
    ++Stats.Billboards.DrawCalls;
    Stats.Billboards.Triangles += 2 * static_cast<std::int64_t>(count);
    i = end;
  }
}

void FrameRenderer::State::BeginFullscreen(Program& program, const Target& source, GLuint to, glm::ivec2 at,
                                           glm::ivec2 size) {
  glBindFramebuffer(GL_FRAMEBUFFER, to);
  glViewport(at.x, at.y, size.x, size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glUseProgram(program.Id);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source.ColourTexture);
  glUniform1i(program.Uniform("SourceImage"), 0);
}

bool FrameRenderer::State::DrawImagePass(const RenderFrame& frame, glm::ivec2 size) {
  Program* program = FullscreenProgram(*frame.ImagePass);
  if (!program) return false;
  Final.Ensure(size, false);
  BeginFullscreen(*program, Scene, Final.Fbo, glm::ivec2(0), size);
  glUniform2f(program->Uniform("SourceSize"), static_cast<float>(size.x), static_cast<float>(size.y));
  for (const auto& [name, value] : frame.ImagePass->Vectors) {
    glUniform4fv(program->Uniform(name), 1, glm::value_ptr(value));
  }
  for (const auto& [name, value] : frame.ImagePass->Floats) glUniform1f(program->Uniform(name), value);
  GLint unit = 1;
  for (const auto& [name, handle] : frame.ImagePass->Textures) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, ResolveTexture(handle));
    glUniform1i(program->Uniform(name), unit);
    ++unit;
  }
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(EmptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++Stats.ImagePass.DrawCalls;
  Stats.ImagePass.Triangles += 1;
  return true;
}

void FrameRenderer::State::Stretch(const Target& from, GLuint to, glm::ivec2 at, glm::ivec2 size) {
  Program* program = FullscreenProgram(StretchMaterial);
  glBindFramebuffer(GL_FRAMEBUFFER, to);
  if (!program) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.Fbo);
    glBlitFramebuffer(0, 0, from.Size.x, from.Size.y, at.x, at.y, at.x + size.x, at.y + size.y, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    return;
  }
  BeginFullscreen(*program, from, to, at, size);
  glBindVertexArray(EmptyVao);
  // The rectangle's two triangles: a software driver fills a rectangle of a picture without depth
  // faster than one larger triangle over the same pixels.
  glDrawArrays(GL_TRIANGLES, 3, 6);
}

void FrameRenderer::State::DrawUi(const RenderFrame& frame, Target& target, glm::ivec2 picture) {
  Drawn.clear();
  if (frame.Ui.empty()) return;
  std::vector<UiData>& data = UiInstances;
  std::vector<GLuint>& textures = UiTextures;
  std::vector<std::uint8_t>& needs = UiNeeds;
  data.clear();
  textures.clear();
  needs.clear();
  for (const UiItem& item : frame.Ui) {
    if (item.Type == UiItem::Kind::Quad) {
      const UiQuad* quad = &item.Quad;
      const glm::vec4 rect{quad->Position, quad->Size};
      if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.z) || !std::isfinite(rect.w) ||
          rect.z <= 0.0f || rect.w <= 0.0f) {
        continue;
      }
      const float amount = std::isfinite(quad->FillAmount) ? std::clamp(quad->FillAmount, 0.0f, 1.0f) : 0.0f;
      const float mode = quad->Fill == UiFill::Horizontal ? 1.0f : quad->Fill == UiFill::Radial360 ? 2.0f : 0.0f;
      const float start = std::isfinite(quad->FillStart) ? quad->FillStart - std::floor(quad->FillStart) : 0.0f;
      // Images come from the sprite atlas when they fit there, plain colour from its white block; the
      // quad's own uv rectangle is mapped into the image's place.
      glm::vec4 uv = quad->UvRect;
      GLuint texture = ResolveTexture(quad->Texture);
      if (texture == WhiteTexture) {
        uv = Sprites->White();
        texture = Sprites->Texture();
      } else if (const TextureSlot* slot = LiveTexture(quad->Texture)) {
        const std::uint64_t key = (std::uint64_t{quad->Texture.Index} << 32) | quad->Texture.Generation;
        if (const std::optional<glm::vec4> place = Sprites->Place(key, slot->Texture, slot->Size)) {
          const glm::vec2 origin(place->x, place->y), span(place->z - place->x, place->w - place->y);
          uv = glm::vec4(origin + glm::vec2(uv.x, uv.y) * span, origin + glm::vec2(uv.z, uv.w) * span);
          texture = Sprites->Texture();
        }
      }
      const bool plain = ResolveTexture(quad->Texture) == WhiteTexture;
      // At reduced quality an opaque plain rectangle straight over a plain quad that holds it (a bar's
      // fill over its back) is drawn by that quad: a software rasteriser pays for each quad, hundreds of
      // bars over the units. Its edges are tested at pixel centres, not snapped as the driver snaps a
      // quad's corners, so a GPU keeps the two quads.
      if (QualityLevel == RenderQuality::Reduced && plain && mode == 0.0f && quad->Colour.a >= 1.0f && !needs.empty() &&
          needs.back() == 0) {
        UiData& under = data.back();
        const glm::vec4 inner{rect.x, rect.y, rect.x + rect.z, rect.y + rect.w};
        if (inner.x >= under.Rect.x && inner.y >= under.Rect.y && inner.z <= under.Rect.x + under.Rect.z &&
            inner.w <= under.Rect.y + under.Rect.w) {
          under.Inner = inner;
          under.InnerColour = quad->Colour;
          needs.back() = shaders::UI_INNER;
          continue;
        }
      }
      data.push_back({rect, uv, quad->Colour, glm::vec4(mode, amount, start, quad->FillClockwise ? 1.0f : -1.0f)});
      textures.push_back(texture);
      needs.push_back(
          static_cast<std::uint8_t>((plain ? 0 : shaders::UI_SPRITES) | (mode > 0.0f ? shaders::UI_FILLS : 0)));
    } else {
      const UiText& text = item.Text;
      // Drawn opaque and faded by the quad's colour, so every opacity shares one texture.
      TextStyle style;
      style.Colour = glm::vec4{glm::vec3(text.Colour), 1.0f};
      style.Bold = text.Bold;
      style.OutlinePixels = text.OutlinePixels;
      style.OutlineColour = text.OutlineColour;
      const TextLookup found = Labels.Find(text.Text, text.Language, text.SizePixels, style);
      if (found.Status != RasterStatus::Ready || !std::isfinite(text.Position.x) || !std::isfinite(text.Position.y)) {
        ++Stats.SkippedTexts;
        continue;
      }
      const glm::vec2 size{found.Size};
      const float inner = size.x - 2.0f * static_cast<float>(found.Padding);
      float x = text.Position.x - static_cast<float>(found.Padding);
      if (text.Align == TextAlign::Centre) x -= 0.5f * inner;
      if (text.Align == TextAlign::Right) x -= inner;
      // Whole pixels keep the glyphs as sharp as they were drawn.
      const float y = text.Vertical == TextVerticalAlign::Middle ? text.Position.y - 0.5f * size.y
                                                                 : text.Position.y - static_cast<float>(found.Padding);
      const glm::vec4 rect{std::round(x), std::round(y), size};
      const float alpha = std::isfinite(text.Colour.a) ? std::clamp(text.Colour.a, 0.0f, 1.0f) : 1.0f;
      data.push_back(
          {rect, found.Uv, glm::vec4(1, 1, 1, alpha), glm::vec4(0.0f), glm::vec4(found.InAtlas ? 1.0f : 0.0f)});
      Drawn.push_back({static_cast<std::size_t>(&item - frame.Ui.data()), rect, found.Padding});
      textures.push_back(found.InAtlas ? ANY_TEXTURE : found.Texture);
      needs.push_back(found.InAtlas ? shaders::UI_TEXTS : shaders::UI_SPRITES);
    }
  }
  if (data.empty()) return;
  BuildUiRuns();
  Sprites->Finish();
  UploadStream(UiVbo, data.data(), data.size() * sizeof(UiData));

  glBindFramebuffer(GL_FRAMEBUFFER, target.Fbo);
  glViewport(0, 0, target.Size.x, target.Size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (Program& program : UiPrograms) {
    glUseProgram(program.Id);
    glUniform2f(program.Uniform("uScreenSize"), static_cast<float>(picture.x), static_cast<float>(picture.y));
    glUniform1i(program.Uniform("uTexture"), 0);
    glUniform1i(program.Uniform("uTexts"), 1);
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, Labels.AtlasTexture() ? Labels.AtlasTexture() : WhiteTexture);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(QuadVao);
  const auto stride = static_cast<GLsizei>(sizeof(UiData));
  for (const UiRun& run : UiRuns) {
    glUseProgram(UiPrograms[run.Needs].Id);
    glBindBuffer(GL_ARRAY_BUFFER, UiVbo);
    const auto base = static_cast<GLintptr>(run.Begin * sizeof(UiData));
    for (GLuint a = 0; a < 7; ++a) SetFloatAttribute(3 + a, 4, stride, base + static_cast<GLintptr>(16 * a));
    glBindTexture(GL_TEXTURE_2D, run.Texture == ANY_TEXTURE ? WhiteTexture : run.Texture);
    const auto count = static_cast<GLsizei>(run.End - run.Begin);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
    ++Stats.Ui.DrawCalls;
    Stats.Ui.Triangles += 2 * static_cast<std::int64_t>(count);
  }
}

void FrameRenderer::State::BuildUiRuns() {
  std::vector<UiData>& data = UiInstances;
  const std::vector<GLuint>& textures = UiTextures;
  std::vector<std::uint8_t>& needs = UiNeeds;
  UiRuns.clear();
  // What a run of instances asks of its pixels: plain quads beside texts draw from the sprite atlas's
  // white block.
  const auto runNeeds = [&needs](std::size_t begin, std::size_t end) {
    int all = 0;
    bool plain = false;
    for (std::size_t k = begin; k < end; ++k) {
      all |= needs[k];
      plain = plain || (needs[k] & (shaders::UI_SPRITES | shaders::UI_TEXTS)) == 0;
    }
    return (all & shaders::UI_TEXTS) && plain ? all | shaders::UI_SPRITES : all;
  };
  // One draw for each run of instances that agree on texture unit 0: with images and texts in the
  // atlases, a whole screen of canvases is one run, drawn in order, with the shader variant that does
  // what any of its quads asks. A long run of cheaper quads (the plain bars over the units) ends where
  // the quads start asking for more: one draw more spares hundreds of them the look-ups.
  constexpr std::size_t longRun = 32;
  std::size_t i = 0;
  while (i < data.size()) {
    GLuint texture = textures[i];
    int asked = needs[i];
    std::size_t end = i + 1;
    for (; end < data.size(); ++end) {
      if (textures[end] != ANY_TEXTURE && texture != ANY_TEXTURE && textures[end] != texture) break;
      if ((needs[end] & ~asked) != 0 && end - i >= longRun) break;
      if (texture == ANY_TEXTURE) texture = textures[end];
      asked |= needs[end];
    }
    // A processor runs every look-up of a shader at every pixel of its draw. At the reduced quality,
    // where one kind of quad asks for less than the others of its run (plain bars beside a few images,
    // images beside texts), the others that nothing later in the run covers are drawn after it, in a
    // draw of their own: no pixel changes, as they share none with what they now pass.
    constexpr int lookups = shaders::UI_SPRITES | shaders::UI_TEXTS;
    std::size_t plain = 0;
    for (std::size_t k = i; k < end; ++k) plain += (needs[k] & lookups) == 0;
    int later = 0;  // what the quads that may be drawn later have in them
    if (QualityLevel == RenderQuality::Reduced && (asked & lookups) != 0) {
      if (2 * plain > end - i && plain < end - i)
        later = lookups;
      else if ((asked & lookups) == lookups)
        later = shaders::UI_TEXTS;
    }
    const auto minor = [&](std::size_t k) {
      return later == lookups ? (needs[k] & lookups) != 0 : needs[k] == shaders::UI_TEXTS;
    };
    std::size_t kept = end;
    int laterNeeds = 0;
    if (later != 0) {
      UiLater.assign(end - i, 0);
      bool any = false;
      for (std::size_t k = end; k-- > i;) {
        if (!minor(k)) continue;
        bool covered = false;
        for (std::size_t after = k + 1; after < end && !covered; ++after)
          covered = !UiLater[after - i] && Overlap(data[k].Rect, data[after].Rect);
        UiLater[k - i] = covered ? 0 : 1;
        any = any || !covered;
      }
      if (any) {
        UiLaterData.clear();
        UiLaterNeeds.clear();
        std::size_t to = i;
        for (std::size_t k = i; k < end; ++k) {
          if (UiLater[k - i]) {
            UiLaterData.push_back(data[k]);
            UiLaterNeeds.push_back(needs[k]);
            laterNeeds |= needs[k];
            continue;
          }
          data[to] = data[k];
          needs[to] = needs[k];
          ++to;
        }
        kept = to;
        std::copy(UiLaterData.begin(), UiLaterData.end(), data.begin() + static_cast<std::ptrdiff_t>(kept));
        std::copy(UiLaterNeeds.begin(), UiLaterNeeds.end(), needs.begin() + static_cast<std::ptrdiff_t>(kept));
      }
    }
    // A quad that something later covers stays in its place: a few of them split the rest into draws
    // of their own, more keep the run one draw that does every look-up.
    std::size_t pieces = 0;
    for (std::size_t k = i; k < kept; ++k)
      if (k == i || minor(k) != minor(k - 1)) ++pieces;
    if (kept < end && pieces <= MAX_UI_PIECES) {
      for (std::size_t begin = i; begin < kept;) {
        std::size_t piece = begin + 1;
        while (piece < kept && minor(piece) == minor(begin)) ++piece;
        UiRuns.push_back({begin, piece, texture, runNeeds(begin, piece)});
        begin = piece;
      }
    } else if (kept > i) {
      UiRuns.push_back({i, kept, texture, runNeeds(i, kept)});
    }
    if (kept < end) UiRuns.push_back({kept, end, texture, runNeeds(kept, end)});
    i = end;
  }
}

FrameRenderer::FrameRenderer() : S(std::make_unique<State>()) {}

FrameRenderer::~FrameRenderer() = default;

FrameRendererCreation FrameRenderer::Create() {
  if (!SDL_GL_GetCurrentContext()) {
    const std::string reason = "renderer: no current OpenGL ES context (open the window first)";
    Report(reason);
    return {nullptr, reason};
  }
  IMG_Init(IMG_INIT_PNG);
  auto renderer = std::unique_ptr<FrameRenderer>(new FrameRenderer());
  State& s = *renderer->S;
  renderer->SetQuality(ChosenQuality());

  struct Source {
    Program* Target;
    std::string Vertex;
    std::string Fragment;
    const char* Name;
  };
  using shaders::MeshVariant;
  const Source sources[] = {
      {&s.MeshPrograms[0][0], MeshVariant(shaders::MESH_VERTEX, false, false),
       MeshVariant(shaders::MESH_FRAGMENT, false, false), "mesh"},
      {&s.MeshPrograms[0][1], MeshVariant(shaders::MESH_VERTEX, false, true),
       MeshVariant(shaders::MESH_FRAGMENT, false, true), "shadowed mesh"},
      {&s.MeshPrograms[1][0], MeshVariant(shaders::MESH_VERTEX, true, false),
       MeshVariant(shaders::MESH_FRAGMENT, true, false), "textured mesh"},
      {&s.MeshPrograms[1][1], MeshVariant(shaders::MESH_VERTEX, true, true),
       MeshVariant(shaders::MESH_FRAGMENT, true, true), "textured shadowed mesh"},
      {&s.MeshPrograms[0][2], MeshVariant(shaders::VERTEX_LIT_VERTEX, false, false),
       MeshVariant(shaders::VERTEX_LIT_FRAGMENT, false, false), "vertex-lit mesh"},
      {&s.MeshPrograms[1][2], MeshVariant(shaders::VERTEX_LIT_VERTEX, true, false),
       MeshVariant(shaders::VERTEX_LIT_FRAGMENT, true, false), "textured vertex-lit mesh"},
      {&s.MeshPrograms[0][3], MeshVariant(shaders::VERTEX_LIT_VERTEX, false, false, false),
       MeshVariant(shaders::VERTEX_LIT_FRAGMENT, false, false, false), "front-lit mesh"},
      {&s.MeshPrograms[1][3], MeshVariant(shaders::VERTEX_LIT_VERTEX, true, false, false),
       MeshVariant(shaders::VERTEX_LIT_FRAGMENT, true, false, false), "textured front-lit mesh"},
      {&s.DepthProgram, shaders::DEPTH_VERTEX, shaders::DEPTH_FRAGMENT, "shadow depth"},
      {&s.BillboardProgram, shaders::BILLBOARD_VERTEX, shaders::BILLBOARD_FRAGMENT, "billboard"},
  };
  for (const Source& source : sources) {
    std::string log;
    source.Target->Id = LinkProgram(source.Vertex, source.Fragment, log);
    if (!source.Target->Id) {
      const std::string reason = std::string("renderer: the ") + source.Name + " shader does not build: " + log;
      Report(reason);
      return {nullptr, reason};
    }
  }

  for (int needs = 0; needs < shaders::UI_VARIANTS; ++needs) {
    std::string log;
    s.UiPrograms[needs].Id = LinkProgram(shaders::UI_VERTEX, shaders::UiVariant(needs), log);
    if (!s.UiPrograms[needs].Id) {
      const std::string reason = "renderer: the ui shader does not build: " + log;
      Report(reason);
      return {nullptr, reason};
    }
  }

  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &s.WhiteTexture);
  glBindTexture(GL_TEXTURE_2D, s.WhiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  s.Sprites = std::make_unique<SpriteAtlas>();
  s.Sprites->BlendMipLevels(s.QualityLevel == RenderQuality::Full);

  for (int kind = 0; kind < PRIMITIVE_KIND_COUNT; ++kind) {
    s.StoreMesh(MeshBuilder::Primitive(static_cast<PrimitiveKind>(kind)), static_cast<std::uint32_t>(kind));
  }
  for (int kind = 0; kind < PRIMITIVE_KIND_COUNT; ++kind) {
    MeshHandle finer = BuiltInMesh(static_cast<PrimitiveKind>(kind));
    for (const CoarserMesh& level : MeshBuilder::CoarserMeshes(static_cast<PrimitiveKind>(kind))) {
      const MeshHandle coarser = s.StoreMesh(level.Mesh, std::nullopt);
      renderer->SetCoarserMesh(finer, coarser, level.MaxPixelRadius);
      finer = coarser;
    }
  }

  const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  glGenVertexArrays(1, &s.QuadVao);
  glBindVertexArray(s.QuadVao);
  glGenBuffers(1, &s.QuadVbo);
  glBindBuffer(GL_ARRAY_BUFFER, s.QuadVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
  glGenVertexArrays(1, &s.EmptyVao);
  glBindVertexArray(0);
  GLuint streams[3];
  glGenBuffers(3, streams);
  s.MeshInstanceVbo = streams[0];
  s.BillboardVbo = streams[1];
  s.UiVbo = streams[2];
  return {std::move(renderer), {}};
}

MeshHandle FrameRenderer::UploadMesh(const MeshData& mesh, std::string_view name) {
  auto refuse = [&](const std::string& reason) {
    ReportLine() << "renderer: mesh '" << name << "' refused: " << reason;
    return MeshHandle{};
  };
  if (mesh.Positions.empty()) return refuse("it has no positions");
  if (mesh.Indices.empty()) return refuse("it has no indices");
  if (mesh.Indices.size() % 3 != 0) {
    return refuse(std::to_string(mesh.Indices.size()) + " indices are not whole triangles");
  }
  if (!mesh.Normals.empty() && mesh.Normals.size() != mesh.Positions.size()) {
    return refuse(std::to_string(mesh.Normals.size()) + " normals for " + std::to_string(mesh.Positions.size()) +
                  " positions");
  }
  if (!mesh.Uvs.empty() && mesh.Uvs.size() != mesh.Positions.size()) {
    return refuse(std::to_string(mesh.Uvs.size()) + " uvs for " + std::to_string(mesh.Positions.size()) + " positions");
  }
  for (std::size_t i = 0; i < mesh.Indices.size(); ++i) {
    if (mesh.Indices[i] >= mesh.Positions.size()) {
      return refuse("index " + std::to_string(i) + " is " + std::to_string(mesh.Indices[i]) + ", past the " +
                    std::to_string(mesh.Positions.size()) + " positions");
    }
  }
  for (std::size_t i = 0; i < mesh.Positions.size(); ++i) {
    if (!Finite(mesh.Positions[i])) return refuse("position " + std::to_string(i) + " is not finite");
    if (!mesh.Normals.empty() && !Finite(mesh.Normals[i]))
      return refuse("normal " + std::to_string(i) + " is not finite");
    if (!mesh.Uvs.empty() && (!std::isfinite(mesh.Uvs[i].x) || !std::isfinite(mesh.Uvs[i].y))) {
      return refuse("uv " + std::to_string(i) + " is not finite");
    }
  }
  return S->StoreMesh(mesh, std::nullopt);
}

void FrameRenderer::ReleaseMesh(MeshHandle mesh) {
  if (!S->LiveMesh(mesh) || mesh.Index < PRIMITIVE_KIND_COUNT) return;
  MeshSlot& slot = S->MeshSlots[mesh.Index];
  glDeleteVertexArrays(1, &slot.Vao);
  glDeleteBuffers(1, &slot.Vbo);
  glDeleteBuffers(1, &slot.Ibo);
  S->MeshSlots.Erase(mesh.Index);
  for (std::uint32_t index = 0; index < S->MeshSlots.SlotCount(); ++index)
    if (S->MeshSlots[index].Coarser == mesh.Index) S->MeshSlots[index].Coarser = NO_MESH;
}

bool FrameRenderer::IsLive(MeshHandle mesh) const { return S->LiveMesh(mesh) != nullptr; }

void FrameRenderer::SetCoarserMesh(MeshHandle mesh, MeshHandle coarser, float belowPixelRadius) {
  if (!S->LiveMesh(mesh) || !S->LiveMesh(coarser) || mesh == coarser || !(belowPixelRadius > 0.0f)) return;
  MeshSlot& slot = S->MeshSlots[mesh.Index];
  slot.Coarser = coarser.Index;
  slot.CoarserBelow = belowPixelRadius;
}

TextureHandle FrameRenderer::DecodeTexture(std::string_view bytes, std::string_view name) {
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* loaded = source ? IMG_Load_RW(source, 1) : nullptr;
  if (!loaded) {
    ReportLine() << "renderer: texture " << name << " does not load: " << IMG_GetError();
    return {};
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    ReportLine() << "renderer: texture " << name << " cannot be converted to RGBA: " << SDL_GetError();
    return {};
  }
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) * 4,
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  const int width = rgba->w;
  const int height = rgba->h;
  SDL_FreeSurface(rgba);
  return S->StoreTexture(width, height, pixels.data(), true);
}

TextureHandle FrameRenderer::UploadTexture(int width, int height, std::span<const std::uint8_t> rgba,
                                           std::string_view name) {
  if (width <= 0 || height <= 0 || width > MAX_TARGET_EDGE || height > MAX_TARGET_EDGE ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    ReportLine() << "renderer: texture '" << name << "' refused: " << rgba.size() << " bytes do not make " << width
                 << "x" << height << " RGBA pixels";
    return {};
  }
  return S->StoreTexture(width, height, rgba.data(), true);
}

void FrameRenderer::ReleaseTexture(TextureHandle texture) {
  if (!S->LiveTexture(texture)) return;
  S->Sprites->Forget((std::uint64_t{texture.Index} << 32) | texture.Generation);
  TextureSlot& slot = S->Textures[texture.Index];
  glDeleteTextures(1, &slot.Texture);
  S->Textures.Erase(texture.Index);
}

glm::ivec2 FrameRenderer::TextureSize(TextureHandle texture) const {
  const TextureSlot* slot = S->LiveTexture(texture);
  return slot ? slot->Size : glm::ivec2(0);
}

void FrameRenderer::Draw(const RenderFrame& frame) {
  DrawScene(frame);
  FinishFrame(frame);
}

void FrameRenderer::DrawScene(const RenderFrame& frame) {
  State& s = *S;
  s.Stats = {};
  const glm::ivec2 picture = glm::clamp(frame.Camera.ViewportSize, glm::ivec2(1), glm::ivec2(MAX_TARGET_EDGE));
  // What is drawn: the picture, or a smaller one stretched over it.
  const glm::ivec2 size = glm::max(glm::ivec2(glm::round(glm::vec2(picture) * s.Scale)), glm::ivec2(1));
  s.SceneDrawn = true;
  s.DrawnSize = size;
  s.DrawnPicture = picture;
  const glm::mat4 viewProjection = frame.Camera.Projection * frame.Camera.View;

  ShadowFrustum frustum;
  if (frame.Shadows.Enabled && s.QualityLevel == RenderQuality::Full) {
    s.ShadowSize = std::clamp(frame.Shadows.MapSize > 0 ? frame.Shadows.MapSize : FittedShadowMapSize(frame, size),
                              MIN_SHADOW_MAP, MAX_SHADOW_MAP);
    frustum = ShadowFrustum::Fit(frame.Light.Direction, frame.Shadows.BoxMin, frame.Shadows.BoxMax, s.ShadowSize);
  }
  // Pixels per world unit at a view depth w: the projection's vertical scale over half the picture.
  const float pixelsPerUnit = std::abs(frame.Camera.Projection[1][1]) * 0.5f * static_cast<float>(size.y);
  const float texelsPerUnit = frustum.Valid && frustum.TexelWorldSize > 0.0f ? 1.0f / frustum.TexelWorldSize : 0.0f;

  s.OpaqueItems.clear();
  s.TransparentItems.clear();
  s.Casters.clear();
  // The coarsest mesh of the chain from `mesh` that still looks round at `seen` pixels (or texels) of
  // round radius.
  const auto coarsest = [&s](std::uint32_t mesh, float seen) {
    while (s.MeshSlots[mesh].Coarser != NO_MESH && seen <= s.MeshSlots[mesh].CoarserBelow)
      mesh = s.MeshSlots[mesh].Coarser;
    return mesh;
  };
  for (const MeshInstance& instance : frame.Meshes) {
    const MeshSlot* mesh = s.LiveMesh(instance.Mesh);
    if (!mesh || !Finite(instance.Model)) {
      ++s.Stats.SkippedInstances;
      continue;
    }
    const SurfaceLook& m = instance.Material;
    const bool transparent = m.Transparent || m.BaseColour.a < 1.0f;
    const bool casts = m.CastsShadow && !transparent;
    std::uint32_t meshIndex = instance.Mesh.Index, casterIndex = instance.Mesh.Index;
    if (mesh->Coarser != NO_MESH) {
      // The screen and the shadow map each get the coarsest mesh that looks round to them. Shadow
      // outlines are softened over three texels, so a stray of a texel does not show there: the map
      // asks half as much.
      const glm::mat4& model = instance.Model;
      const float radius = 0.5f * std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                            glm::length(glm::vec3(model[2]))});
      const float w = (viewProjection * model[3]).w;
      meshIndex = coarsest(meshIndex, w > 1e-6f ? radius * pixelsPerUnit / w : INFINITY);
      if (casts) casterIndex = coarsest(casterIndex, 0.5f * radius * texelsPerUnit);
      if (meshIndex != instance.Mesh.Index) ++s.Stats.CoarserInstances;
    }
    MeshItem item{meshIndex,
                  s.ResolveTexture(m.Texture),
                  (frame.Camera.View * instance.Model[3]).z,
                  {instance.Model, m.BaseColour, glm::vec4(m.Emission, m.Unlit ? 1.0f : 0.0f)}};
    (transparent ? s.TransparentItems : s.OpaqueItems).push_back(item);
    if (casts && frustum.Valid) s.Casters.push_back({casterIndex, item.Data});
  }
  s.Stats.MeshInstances = static_cast<int>(s.OpaqueItems.size() + s.TransparentItems.size());
  std::sort(s.OpaqueItems.begin(), s.OpaqueItems.end(), [](const MeshItem& a, const MeshItem& b) {
    if (a.Mesh != b.Mesh) return a.Mesh < b.Mesh;
    return a.Texture < b.Texture;
  });
  std::sort(s.Casters.begin(), s.Casters.end(),
            [](const CasterItem& a, const CasterItem& b) { return a.Mesh < b.Mesh; });
  std::stable_sort(s.TransparentItems.begin(), s.TransparentItems.end(),
                   [](const MeshItem& a, const MeshItem& b) { return a.ViewDepth < b.ViewDepth; });
  s.InstanceData.clear();
  for (const MeshItem& item : s.OpaqueItems) s.InstanceData.push_back(item.Data);
  for (const MeshItem& item : s.TransparentItems) s.InstanceData.push_back(item.Data);
  for (const CasterItem& item : s.Casters) s.InstanceData.push_back(item.Data);
  UploadStream(s.MeshInstanceVbo, s.InstanceData.data(), s.InstanceData.size() * sizeof(MeshInstanceData));

  if (frustum.Valid && !s.Casters.empty()) {
    s.DrawShadows(frustum);
    s.Stats.ShadowMapSize = s.ShadowSize;
  } else {
    frustum = {};
  }

  s.Scene.Ensure(size, true);
  glBindFramebuffer(GL_FRAMEBUFFER, s.Scene.Fbo);
  glViewport(0, 0, size.x, size.y);
  const glm::vec4 clear = frame.Camera.ClearColour;
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  s.DrawMeshes(frame, frustum);
  s.DrawBillboards(frame);
  glDepthMask(GL_TRUE);
  // The scene's last pixels are filled while the UI is gathered.
  if (s.FlushRuns) glFlush();
}

void FrameRenderer::FinishFrame(const RenderFrame& frame) {
  State& s = *S;
  if (!s.SceneDrawn) return;
  s.SceneDrawn = false;
  const glm::ivec2 size = s.DrawnSize, picture = s.DrawnPicture;
  Target* shown = &s.Scene;
  if (frame.ImagePass && s.DrawImagePass(frame, size)) shown = &s.Final;
  s.DrawUi(frame, *shown, picture);
  s.Shown = shown;
  s.Picture = picture;

  glBindFramebuffer(GL_READ_FRAMEBUFFER, shown->Fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  const glm::ivec2 at = s.Offset;
  if (s.Window.x > picture.x || s.Window.y > picture.y) {
    glViewport(0, 0, s.Window.x, s.Window.y);
    glClearColor(s.FillColour.r, s.FillColour.g, s.FillColour.b, s.FillColour.a);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  if (size == picture)
    glBlitFramebuffer(0, 0, size.x, size.y, at.x, at.y, at.x + size.x, at.y + size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  else
    s.Stretch(*shown, 0, at, picture);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindVertexArray(0);
  s.Labels.EndFrame();
}

const FrameStats& FrameRenderer::Stats() const { return S->Stats; }

RenderQuality FrameRenderer::Quality() const { return S->QualityLevel; }
void FrameRenderer::SetQuality(RenderQuality quality) {
  S->QualityLevel = quality;
  S->Scale = quality == RenderQuality::Reduced ? REDUCED_RENDER_SCALE : 1.0f;
  S->FlushRuns = quality == RenderQuality::Reduced;
  if (S->Sprites) S->Sprites->BlendMipLevels(quality == RenderQuality::Full);
}

float FrameRenderer::RenderScale() const { return S->Scale; }
void FrameRenderer::SetRenderScale(float scale) {
  S->Scale = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
}

PixelImage FrameRenderer::ReadPixels() const {
  PixelImage image;
  if (!S->Shown) return image;
  const Target* shown = S->Shown;
  if (shown->Size != S->Picture) {
    // Stretched as the window shows it.
    Target& stretched = S->Stretched;
    stretched.Ensure(S->Picture, false);
    S->Stretch(*shown, stretched.Fbo, glm::ivec2(0), stretched.Size);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shown = &stretched;
  }
  const Target& target = *shown;
  image.Width = target.Size.x;
  image.Height = target.Size.y;
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target.Fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.Width, image.Height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL's rows run from the bottom.
  image.Rgba.resize(raw.size());
  const std::size_t row = static_cast<std::size_t>(image.Width) * 4;
  for (int y = 0; y < image.Height; ++y) {
    std::memcpy(image.Rgba.data() + static_cast<std::size_t>(y) * row,
                raw.data() + static_cast<std::size_t>(image.Height - 1 - y) * row, row);
  }
  return image;
}

void FrameRenderer::Present(glm::ivec2 window, glm::ivec2 offset, glm::vec4 fill) {
  S->Window = glm::max(window, glm::ivec2(0));
  S->Offset = glm::max(offset, glm::ivec2(0));
  S->FillColour = fill;
}

PixelImage FrameRenderer::ReadWindowPixels() const {
  PixelImage picture = ReadPixels();
  const State& s = *S;
  if (picture.Rgba.empty() || (s.Window.x <= picture.Width && s.Window.y <= picture.Height)) return picture;
  PixelImage window;
  window.Width = std::max(s.Window.x, picture.Width);
  window.Height = std::max(s.Window.y, picture.Height);
  const glm::u8vec4 fill(glm::clamp(s.FillColour, 0.0f, 1.0f) * 255.0f + 0.5f);
  window.Rgba.resize(static_cast<std::size_t>(window.Width) * static_cast<std::size_t>(window.Height) * 4);
  for (std::size_t i = 0; i < window.Rgba.size(); i += 4) std::memcpy(&window.Rgba[i], &fill, 4);
  // Rows run from the top here, the offset from the bottom.
  const int top = window.Height - s.Offset.y - picture.Height;
  const std::size_t row = static_cast<std::size_t>(picture.Width) * 4;
  for (int y = 0; y < picture.Height; ++y) {
    const int to = top + y;
    if (to < 0 || to >= window.Height || s.Offset.x + picture.Width > window.Width) continue;
    std::memcpy(window.Rgba.data() + (static_cast<std::size_t>(to) * window.Width + s.Offset.x) * 4,
                picture.Rgba.data() + static_cast<std::size_t>(y) * row, row);
  }
  return window;
}

bool FrameRenderer::Screenshot(const std::string& path) const {
  PixelImage image = ReadWindowPixels();
  if (image.Rgba.empty()) {
    ReportLine() << "renderer: screenshot " << path << " not written: nothing has been drawn yet";
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.Rgba.data(), image.Width, image.Height, 32,
                                                            image.Width * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!surface) {
    ReportLine() << "renderer: screenshot " << path << " not written: " << SDL_GetError();
    return false;
  }
  const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!saved) ReportLine() << "renderer: screenshot " << path << " not written: " << IMG_GetError();
  SDL_FreeSurface(surface);
  return saved;
}

FontLibrary& FrameRenderer::Fonts() { return S->FontLib; }

TextCache& FrameRenderer::Texts() { return S->Labels; }
const std::vector<DrawnText>& FrameRenderer::DrawnTexts() const { return S->Drawn; }

// Blocks until the GPU has carried out all commands issued so far, which is costly inside a frame
// loop.
void FrameRenderer::WaitIdle() { glFinish(); }

}  // namespace engine
