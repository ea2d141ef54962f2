#pragma once
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Color.h"

namespace engine {

// How a surface looks: a base colour, an optional texture, lit or unlit, opaque or see-through.
//
// A material used for a full-screen pass (Graphics::Blit) also names a fragment shader: a file under
// assets/ holding the body of an OpenGL ES 3.0 fragment shader (see FullscreenMaterial in RenderFrame.h),
// which reads the camera's picture as `SourceImage` at `ScreenUv` and may declare the material's values:
// `uniform vec4 Colour;` (color), `uniform float Emission;` (emission), `uniform float Time;` (game
// seconds) and, when the material has a texture, `uniform sampler2D MainTexture;`.
class Material : public Asset {
 public:
  Color Tint{};
  std::string Texture;  // image path under assets/, or empty
  bool Unlit = false;
  bool Transparent = false;
  float Emission = 0.0f;  // 0..1 of the base colour added regardless of light
  std::string Shader;     // fragment shader path under assets/ for full-screen passes, or empty

  template <class V>
  void Fields(V& v) {
    v("color", Tint);
    v("texture", Texture);
    v("unlit", Unlit);
    v("transparent", Transparent);
    v("emission", Emission);
    v("shader", Shader);
  }
};

}  // namespace engine
