/*
 * Supplies the GLSL ES 3.00 text for drawing meshes, shadow depth, billboards, UI quads and
 * full-screen passes. The four mesh bodies and UI_FRAGMENT have no #version line, so they go
 * through MeshVariant or UiVariant, which put the version and the switches in front; the other
 * stages are complete as they stand, and FULLSCREEN_PRELUDE is the head of a source that someone
 * else finishes. Data enters through numbered attributes, with per-instance values from location 3
 * up, and passes from the vertex to the fragment stage through outputs and inputs that must agree
 * in name and type.
 */
#include "engine/render/RenderShaders.h"

namespace engine::shaders {

// The version line has to come first in a GLSL ES source, so `body` must not bring its own. Each
// switch is written as 0 or 1 and not left out, because the bodies test them with #if. A textured,
// unshadowed, one-sided variant starts with TEXTURED 1, SHADOWED 0, TWO_SIDED 0. Build both stages
// of a program with the same flags, or their inputs and outputs stop matching.
std::string MeshVariant(const char* body, bool textured, bool shadowed, bool twoSided) {
  return std::string("#version 300 es\n#define TEXTURED ") + (textured ? "1" : "0") + "\n#define SHADOWED " +
         (shadowed ? "1" : "0") + "\n#define TWO_SIDED " + (twoSided ? "1" : "0") + "\n" + body;
}

namespace {

// What every mesh vertex shader reads, and its normal in the world.
constexpr char MESH_INPUTS[] = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColour;
layout(location = 8) in vec4 aEmission;
uniform mat4 uViewProjection;
// The cofactor matrix turns normals correctly under non-uniform scale; its sign follows mirroring.
vec3 WorldNormal(mat3 m) {
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  float handedness = dot(m[0], cross(m[1], m[2])) < 0.0 ? -1.0 : 1.0;
  return normalize(cofactor * aNormal) * handedness;
}
)";

}  // namespace

// Builds the model matrix from four per-instance columns, so one draw can place many copies.
// vLightPosition is written even without shadows because MESH_FRAGMENT declares it in either
// variant. Only the shadow look-up point is moved along the normal; the drawn position stays where
// it is.
const std::string MESH_VERTEX_SOURCE = MESH_INPUTS + std::string(R"(
uniform mat4 uLightViewProjection;
uniform float uNormalOffset;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColour;
out vec4 vEmission;
out vec4 vLightPosition;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 normal = WorldNormal(mat3(model));
  vNormal = normal;
  vUv = aUv;
  vColour = aColour;
  vEmission = aEmission;
#if SHADOWED
  // Looking the shadow up a little off the surface keeps flat ground free of acne.
  vLightPosition = uLightViewProjection * vec4(world.xyz + normal * uNormalOffset, 1.0);
#else
  vLightPosition = vec4(0.0);
#endif
  gl_Position = uViewProjection * world;
}
)");
// Points into the string above, so it must stay below it: initialisation within a file runs in
// order of definition. Both are set up at run time, so another file's static initialiser could
// still find this null.
const char* const MESH_VERTEX = MESH_VERTEX_SOURCE.c_str();

const char* const MESH_FRAGMENT = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
in vec4 vEmission;
in vec4 vLightPosition;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform float uShadowSpread;
uniform vec3 uToLight;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
out vec4 FragColour;
float Lit() {
#if SHADOWED
  vec3 p = vLightPosition.xyz / vLightPosition.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  // Each tap is itself a bilinear 2x2 comparison; nine of them make the soft edge. The four corners
  // go first: where they agree (fully lit or fully shadowed, most of the ground) the taps between
  // them read the same texels and would agree too.
  vec2 d = uShadowTexel * uShadowSpread;
  float corners = texture(uShadowMap, vec3(p.xy + vec2(-d.x, -d.y), p.z)) +
                  texture(uShadowMap, vec3(p.xy + vec2(d.x, -d.y), p.z)) +
                  texture(uShadowMap, vec3(p.xy + vec2(-d.x, d.y), p.z)) +
                  texture(uShadowMap, vec3(p.xy + vec2(d.x, d.y), p.z));
  if (corners == 0.0 || corners == 4.0) return corners * 0.25;
  float sum = corners + texture(uShadowMap, p) +
              texture(uShadowMap, vec3(p.xy + vec2(0.0, -d.y), p.z)) +
              texture(uShadowMap, vec3(p.xy + vec2(0.0, d.y), p.z)) +
              texture(uShadowMap, vec3(p.xy + vec2(-d.x, 0.0), p.z)) +
              texture(uShadowMap, vec3(p.xy + vec2(d.x, 0.0), p.z));
  return sum / 9.0;
#else
  return 1.0;
#endif
}
void main() {
#if TEXTURED
  vec4 base = vColour * texture(uTexture, vUv);
#else
  vec4 base = vColour;
#endif
  vec3 colour;
  if (vEmission.w > 0.5) {
    colour = base.rgb + vEmission.rgb;
  } else {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, uToLight), 0.0);
    colour = base.rgb * (uAmbient + uLightColour * diffuse * Lit()) + vEmission.rgb;
  }
  FragColour = vec4(colour, base.a);
}
)";

// Works out the light of both sides from one dot product, since a vertex cannot know which side a
// pixel will show. With colour 0.5, ambient 0.2, white light and a dot product of 0.6, the front
// gets 0.5 * 0.8 = 0.4 and the back 0.5 * 0.2 = 0.1. Untextured variants add emission here;
// textured ones send it on, so that the texel does not darken it.
const std::string VERTEX_LIT_VERTEX_SOURCE = MESH_INPUTS + std::string(R"(
uniform vec3 uToLight;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
// What a face towards the camera shows (times the texel, when textured), its alpha, and the same for
// a face away from it (flat shapes seen from below), unless only faces towards the camera are drawn.
// Emission is added after the texel. Every output is interpolated over each triangle the processor
// fills: a variant passes on only what its pixels read.
out vec4 vFront;
#if TWO_SIDED
out vec3 vBack;
#endif
#if TEXTURED
out vec2 vUv;
out vec3 vEmission;
#endif
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 normal = WorldNormal(mat3(model));
  vec3 front = aColour.rgb, back = aColour.rgb;
  if (aEmission.w <= 0.5) {
    float diffuse = dot(normal, uToLight);
    front *= uAmbient + uLightColour * max(diffuse, 0.0);
    back *= uAmbient + uLightColour * max(-diffuse, 0.0);
  }
#if TEXTURED
  vEmission = aEmission.rgb;
  vUv = aUv;
#else
  front += aEmission.rgb;
  back += aEmission.rgb;
#endif
  vFront = vec4(front, aColour.a);
#if TWO_SIDED
  vBack = back;
#endif
  gl_Position = uViewProjection * world;
}
)");
const char* const VERTEX_LIT_VERTEX = VERTEX_LIT_VERTEX_SOURCE.c_str();

// Picks the side by gl_FrontFacing, then multiplies by the texel before adding emission. Its #if
// blocks mirror those of the vertex stage: change an input here and the matching output there
// together.
const char* const VERTEX_LIT_FRAGMENT = R"(
precision mediump float;
in vec4 vFront;
#if TWO_SIDED
in vec3 vBack;
#endif
#if TEXTURED
in vec2 vUv;
in vec3 vEmission;
#endif
uniform sampler2D uTexture;
out vec4 FragColour;
void main() {
#if TWO_SIDED
  vec3 lit = gl_FrontFacing ? vFront.rgb : vBack;
#else
  vec3 lit = vFront.rgb;
#endif
#if TEXTURED
  vec4 texel = texture(uTexture, vUv);
  FragColour = vec4(texel.rgb * lit + vEmission, vFront.a * texel.a);
#else
  FragColour = vec4(lit, vFront.a);
#endif
}
)";

// Takes the model columns from the same locations as the mesh shaders, so mesh instance data feeds
// it unchanged. Normals, colours and texture coordinates are not read.
const char* const DEPTH_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// Writes no colour: the depth that the rasteriser stores is the whole result.
const char* const DEPTH_FRAGMENT = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Spreads a quad around its centre along the camera's axes, so it always faces the view. The
// corner runs from 0 to 1 and is centred first: with width 2, corner x = 1 lies 1 unit to the
// right. Texture v is flipped, so the top edge of the quad reads v = 0. Of aHeight only x is used.
const char* const BILLBOARD_VERTEX = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 3) in vec4 aPositionWidth;
layout(location = 4) in vec4 aColour;
layout(location = 5) in vec4 aHeight;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColour;
void main() {
  vec2 c = aCorner - 0.5;
  vec3 world = aPositionWidth.xyz + uCameraRight * c.x * aPositionWidth.w + uCameraUp * c.y * aHeight.x;
  vUv = vec2(aCorner.x, 1.0 - aCorner.y);
  vColour = aColour;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const BILLBOARD_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 FragColour;
void main() { FragColour = vColour * texture(uTexture, vUv); }
)";

// Places a quad in screen pixels, counted from the top left with y downwards, and flips y for clip
// space: on an 800 by 600 screen, pixel (200, 150) becomes (-0.5, 0.5). aRect is a corner and a
// size, while aUvRect is two opposite corners. Values that belong to the whole quad are passed
// flat, without interpolation.
const char* const UI_VERTEX = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 3) in vec4 aRect;
layout(location = 4) in vec4 aUvRect;
layout(location = 5) in vec4 aColour;
layout(location = 6) in vec4 aFill;
layout(location = 7) in vec4 aSource;
layout(location = 8) in vec4 aInner;
layout(location = 9) in vec4 aInnerColour;
uniform vec2 uScreenSize;
out vec2 vPixel;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColour;
flat out vec4 vFill;
flat out float vFromTexts;
flat out vec4 vInner;
flat out vec4 vInnerColour;
void main() {
  vec2 pixel = aRect.xy + aCorner * aRect.zw;
  vPixel = pixel;
  vInner = aInner;
  vInnerColour = aInnerColour;
  vLocal = aCorner;
  vUv = mix(aUvRect.xy, aUvRect.zw, aCorner);
  vColour = aColour;
  vFill = aFill;
  vFromTexts = aSource.x;
  gl_Position = vec4(pixel.x / uScreenSize.x * 2.0 - 1.0, 1.0 - pixel.y / uScreenSize.y * 2.0, 0.0, 1.0);
}
)";

// Each bit of `needs` sets one switch by itself: 5 is UI_SPRITES plus UI_FILLS, giving SPRITES 1,
// TEXTS 0, FILLS 1, INNER 0.
std::string UiVariant(int needs) {
  return std::string("#version 300 es\n#define SPRITES ") + ((needs & UI_SPRITES) ? "1" : "0") + "\n#define TEXTS " +
         ((needs & UI_TEXTS) ? "1" : "0") + "\n#define FILLS " + ((needs & UI_FILLS) ? "1" : "0") + "\n#define INNER " +
         ((needs & UI_INNER) ? "1" : "0") + "\n" + UI_FRAGMENT;
}

// vFill.x selects the cut: up to 0.5 none, around 1 a bar cut from the left, above 1.5 a pie. For
// a pie with share 0.25, start 0 and direction 1, a pixel up and to the right at 0.125 turns
// stays, and one straight below at 0.5 goes. With direction -1 the first becomes fract(-0.125) =
// 0.875 and goes instead. The inner rectangle replaces the colour last, but cannot bring back a
// discarded pixel. Its upper edges are exclusive, so 10 to 20 covers ten pixels.
const char* const UI_FRAGMENT = R"(
precision highp float;
in vec2 vPixel;
in vec2 vLocal;
in vec2 vUv;
in vec4 vColour;
flat in vec4 vFill;
flat in float vFromTexts;
flat in vec4 vInner;       // an opaque rectangle inside the quad, in screen pixels: x0, y0, x1, y1
flat in vec4 vInnerColour;
uniform sampler2D uTexture;  // the sprite atlas, or an image's own texture
uniform sampler2D uTexts;    // the text atlas
out vec4 FragColour;
void main() {
#if FILLS
  if (vFill.x > 0.5 && vFill.x < 1.5 && vLocal.x > vFill.y) discard;
  if (vFill.x > 1.5) {
    // Angle from straight up, clockwise, in turns (local y grows downwards), then from the pie's start
    // in the direction it grows.
    vec2 d = vLocal - 0.5;
    float turns = atan(d.x, -d.y) / 6.28318530718;
    float along = fract((turns - vFill.z) * vFill.w);
    if (along > vFill.y) discard;
  }
#endif
#if SPRITES && TEXTS
  FragColour = vColour * (vFromTexts > 0.5 ? texture(uTexts, vUv) : texture(uTexture, vUv));
#elif SPRITES
  FragColour = vColour * texture(uTexture, vUv);
#elif TEXTS
  FragColour = vColour * texture(uTexts, vUv);
#else
  FragColour = vColour;
#endif
#if INNER
  // Pixel centres inside, as the rectangle's own quad would cover them.
  if (all(greaterThanEqual(vPixel, vInner.xy)) && all(lessThan(vPixel, vInner.zw))) FragColour = vInnerColour;
#endif
}
)";

// Needs no vertex attributes: positions come from gl_VertexID. Vertices 0, 1 and 2 give (0, 0),
// (2, 0) and (0, 2), which land at -1 and 3 in clip space, so the triangle reaches past the screen
// and is clipped to it. The rectangle is drawn as six vertices starting at 3.
const char* const FULLSCREEN_VERTEX = R"(#version 300 es
out vec2 ScreenUv;
// Vertices 0-2: one triangle that covers the screen. Vertices 3-8: the two triangles of the screen's
// rectangle.
const vec2 RECTANGLE[6] = vec2[6](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(0.0, 1.0), vec2(0.0, 1.0), vec2(1.0, 0.0),
                                  vec2(1.0, 1.0));
void main() {
  vec2 p = gl_VertexID < 3 ? vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2))
                           : RECTANGLE[min(gl_VertexID - 3, 5)];
  ScreenUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A source that follows this must leave out #version and these declarations, and must define main
// and write FragColour. ScreenUv is the output of FULLSCREEN_VERTEX.
const char* const FULLSCREEN_PRELUDE = R"(#version 300 es
precision highp float;
in vec2 ScreenUv;
uniform sampler2D SourceImage;
uniform vec2 SourceSize;
out vec4 FragColour;
)";

}  // namespace engine::shaders
