#pragma once
// The renderer's own GLSL ES 3.00 sources. Attribute locations are shared by every mesh VAO:
// 0 position, 1 normal, 2 uv, 3..6 model matrix columns, 7 colour, 8 emission (w = unlit).
// Quad-based passes use 0 for the corner and 3.. for their per-instance data.
#include <string>

namespace engine::shaders {

// The mesh shaders come in variants, compiled apart so that none pays at every pixel for what it does
// not draw: with or without a texture, with or without shadows.
extern const char* const MESH_VERTEX;
extern const char* const MESH_FRAGMENT;
// Lit at the vertices instead of the pixels, without shadows: the reduced quality's mesh shaders,
// for drivers that shade on the processor. Textured or not, as MeshVariant says.
extern const char* const VERTEX_LIT_VERTEX;
extern const char* const VERTEX_LIT_FRAGMENT;
// A mesh shader body (any of the four above) as the source of one variant. `twoSided` false: for
// meshes drawn with their faces away from the camera culled (the vertex-lit shaders then pass on the
// light of the front faces only).
std::string MeshVariant(const char* body, bool textured, bool shadowed, bool twoSided = true);
extern const char* const DEPTH_VERTEX;
extern const char* const DEPTH_FRAGMENT;
extern const char* const BILLBOARD_VERTEX;
extern const char* const BILLBOARD_FRAGMENT;
extern const char* const UI_VERTEX;
extern const char* const UI_FRAGMENT;
// What a UI quad asks of its pixels: a look-up on texture unit 0 (an image), on unit 1 (the text
// atlas), a fill's cut, an opaque inner rectangle of its own colour (a bar's fill over its back). The UI
// shader comes in a variant for each set of them, as UiVariant gives: a software rasteriser runs every
// branch of a shader at every pixel, so a plain-colour bar pays for no texture look-up and no pie.
constexpr int UI_SPRITES = 1, UI_TEXTS = 2, UI_FILLS = 4, UI_INNER = 8, UI_VARIANTS = 16;
std::string UiVariant(int needs);
extern const char* const FULLSCREEN_VERTEX;
// Prepended to a FullscreenMaterial's source.
extern const char* const FULLSCREEN_PRELUDE;

}  // namespace engine::shaders
