#pragma once
#include "engine/core/Behaviour.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"

namespace engine {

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

}  // namespace engine
