#pragma once
// A plain description of one frame: what the camera sees, the light, the meshes, the particles and the
// screen-space UI on top. The renderer reads it and keeps nothing of it; a frame is rebuilt each frame.
// Colours are linear RGBA in 0..1; world units are metres, Y up; UI units are pixels from the top left.
#include "engine/render/RenderHandles.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct CameraView {
  glm::mat4 View{1.0f};
  glm::mat4 Projection{1.0f};
  glm::vec4 ClearColour{0.0f, 0.0f, 0.0f, 1.0f};
  // The size of the picture in pixels, clamped to 1..8192. It should be the window's drawable size: the
  // picture is copied to the window's framebuffer pixel for pixel, from the bottom-left corner.
  glm::ivec2 ViewportSize{540, 960};
};

struct DirectionalLight {
  // The direction the light travels in (from the light towards the ground); need not be normalised.
  glm::vec3 Direction{-0.3f, -1.0f, -0.4f};
  glm::vec3 Colour{1.0f, 1.0f, 1.0f};
  float Intensity = 1.0f;
  // Added to every lit surface whatever its orientation or shadow.
  glm::vec3 Ambient{0.35f, 0.35f, 0.4f};
};

struct ShadowSettings {
  bool Enabled = true;
  // The world box whose contents cast and receive shadows; the light's frustum is fitted around it.
  // The battlefield is about 40 x 100 metres with units a few metres tall.
  glm::vec3 BoxMin{-20.0f, -1.0f, -50.0f};
  glm::vec3 BoxMax{20.0f, 6.0f, 50.0f};
  // Shadow map edge in texels; larger is sharper and costlier. Clamped to 256..4096. 0 fits it to the
  // picture: about one texel for each pixel the box's middle covers on the screen (a power of two,
  // FITTED_MIN..FITTED_MAX), so a small window does not pay for a phone's sharpness.
  int MapSize = 0;
  static constexpr int FittedMin = 512;
  static constexpr int FittedMax = 2048;
  // Radius of the soft edge in shadow-map texels (percentage-closer filtering over a square of taps).
  float SoftnessTexels = 1.5f;
};

// Colour and emission are per instance, so instances that differ only in those still share one draw
// call; instances are grouped by mesh and texture within a pass.
struct SurfaceLook {
  glm::vec4 BaseColour{1.0f, 1.0f, 1.0f, 1.0f};
  TextureHandle Texture;  // none = plain colour
  bool Unlit = false;     // unlit: base colour (times texture) plus emission, no light and no shadow
  glm::vec3 Emission{0.0f, 0.0f, 0.0f};
  // Transparent instances, and any with BaseColour alpha below 1, are drawn after the opaque ones,
  // sorted far to near, blended, without writing depth. They cast no shadow.
  bool Transparent = false;
  bool CastsShadow = true;
};

struct MeshInstance {
  MeshHandle Mesh;
  glm::mat4 Model{1.0f};
  SurfaceLook Material;
};

// A camera-facing square, for particles. Drawn blended after the transparent meshes.
struct Billboard {
  glm::vec3 Position{0.0f};
  glm::vec2 Size{1.0f, 1.0f};  // world units
  glm::vec4 Colour{1.0f};
  TextureHandle Texture;  // none = plain colour
};

enum class UiFill : std::uint8_t {
  None,        // the whole rectangle
  Horizontal,  // from the left edge to Amount of the width
  Radial360,   // a pie from FillStart, clockwise or not, over Amount of a full turn
};

struct UiQuad {
  glm::vec2 Position{0.0f};  // top-left corner, pixels
  glm::vec2 Size{0.0f};      // pixels
  glm::vec4 Colour{1.0f};
  TextureHandle Texture;                     // none = plain colour
  glm::vec4 UvRect{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1 of the texture, v down
  UiFill Fill = UiFill::None;
  float FillAmount = 1.0f;  // 0..1
  // Radial fills: where the pie starts, in turns clockwise from the top (0.25 right, 0.5 bottom, 0.75
  // left), and which way it grows.
  float FillStart = 0.0f;
  bool FillClockwise = true;
};

enum class TextAlign : std::uint8_t { Left, Centre, Right };
enum class TextVerticalAlign : std::uint8_t { Top, Middle };

struct UiText {
  std::string Text;  // UTF-8
  // Picks the font: "en", "ru", "ar", "th", "zh", "zh_Hans", "zh_Hant", "ja", "ko", ...
  std::string Language = "en";
  int SizePixels = 32;
  // x is the left edge, the centre or the right edge depending on Align; y is the top of the line, or
  // its middle with TextVerticalAlign::Middle.
  glm::vec2 Position{0.0f};
  TextAlign Align = TextAlign::Left;
  TextVerticalAlign Vertical = TextVerticalAlign::Top;
  // The alpha scales the drawn text without drawing it again: a text that fades keeps its one texture.
  glm::vec4 Colour{1.0f};
  bool Bold = false;
  // An outline of this many pixels around the glyphs (0 = none), drawn under them; Position places the
  // text itself, the outline spreads around it.
  int OutlinePixels = 0;
  glm::vec4 OutlineColour{0.0f, 0.0f, 0.0f, 1.0f};
};

// One screen-space item; converts from either kind, so `frame.Ui.push_back(quad)` reads naturally.
struct UiItem {
  enum class Kind : std::uint8_t { Quad, Text };
  Kind Type = Kind::Quad;
  UiQuad Quad;
  UiText Text;

  UiItem() = default;
  UiItem(const UiQuad& quad) : Type(Kind::Quad), Quad(quad) {}      // NOLINT: implicit by design
  UiItem(UiText text) : Type(Kind::Text), Text(std::move(text)) {}  // NOLINT: implicit by design
};

// A fragment shader through which the finished 3D picture is copied to the screen (a mask or other
// full-screen effect). The source is the body of an OpenGL ES 3.0 fragment shader without the
// #version line; it reads `uniform sampler2D SourceImage;` at `in vec2 ScreenUv;` (0..1, origin bottom
// left), may read `uniform vec2 SourceSize;` (pixels) and the uniforms below, and writes
// `out vec4 FragColour;` (all three declared by the renderer). A shader that does not compile is
// reported once with Name and its log, and the picture is copied plainly instead.
struct FullscreenMaterial {
  std::string Name = "fullscreen material";
  std::string FragmentSource;
  std::map<std::string, glm::vec4> Vectors;       // uniform vec4 NAME
  std::map<std::string, float> Floats;            // uniform float NAME
  std::map<std::string, TextureHandle> Textures;  // uniform sampler2D NAME
};

struct RenderFrame {
  CameraView Camera;
  DirectionalLight Light;
  ShadowSettings Shadows;
  std::vector<MeshInstance> Meshes;  // opaque and transparent alike; the renderer sorts them out
  std::vector<Billboard> Billboards;
  // Null = the 3D picture goes to the screen as it is. The material must outlive the Draw call.
  const FullscreenMaterial* ImagePass = nullptr;
  // Drawn after the 3D picture (and its image pass), in this order.
  std::vector<UiItem> Ui;
};

}  // namespace engine
