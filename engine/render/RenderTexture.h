#pragma once

namespace engine {

class Material;

// A picture that a camera's image effects read or write: the camera's finished picture (the source)
// or the screen (the destination). Only the render system makes them.
class RenderTexture {
 public:
  enum class Kind { CameraPicture, Screen };
  Kind kind() const { return What; }
  // The material the picture was last copied through, when it is a destination; null for a plain copy
  // or none at all.
  const Material* CopiedThrough() const { return Through; }

 private:
  friend class RenderSystem;
  friend struct Graphics;
  explicit RenderTexture(Kind k) : What(k) {}
  Kind What;
  const Material* Through = nullptr;
};

}  // namespace engine
