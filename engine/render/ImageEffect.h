#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

class Material;

// A picture that a camera's image effects read or write: the camera's finished picture (the source)
// or the screen (the destination). Only the render system makes them.
class RenderTexture {
 public:
  enum class Kind { CameraPicture, Screen };
  Kind kind() const { return what; }
  // The material the picture was last copied through, when it is a destination; null for a plain copy
  // or none at all.
  const Material* CopiedThrough() const { return through; }

 private:
  friend class RenderSystem;
  friend struct Graphics;
  explicit RenderTexture(Kind k) : what(k) {}
  Kind what;
  const Material* through = nullptr;
};

// A behaviour on a camera's object that post-processes the camera's picture. After the camera has
// drawn the 3D world, the render system hands every enabled effect on the camera's object the
// camera's picture and the screen, in component order; the effect copies one into the other, usually
// with Graphics::Blit. The user interface is drawn on top afterwards, untouched by the effect.
//
// The renderer draws one full-screen pass per frame: the last copy through a material is the one
// drawn. An effect that copies nothing leaves the picture as it is.
class ImageEffect : public Behaviour {
 public:
  virtual void OnRenderImage(const RenderTexture& source, RenderTexture& destination) = 0;
};

struct Graphics {
  // Copies `source` into `destination` through `material`'s full-screen shader (see Material); a null
  // material, or one without a shader, copies plainly. Only the camera's picture into the screen is
  // drawn; other copies do nothing.
  static void Blit(const RenderTexture& source, RenderTexture& destination, const Material* material = nullptr);
};

}  // namespace engine
