#pragma once

namespace engine {

class Material;
class RenderTexture;

// Copies between the pictures that image effects are handed (see ImageEffect).
struct Graphics {
  // Copies `source` into `destination` through `material`'s full-screen shader (see Material); a null
  // material, or one without a shader, copies plainly. Only the camera's picture into the screen is
  // drawn; other copies do nothing.
  static void Blit(const RenderTexture& source, RenderTexture& destination, const Material* material = nullptr);
};

}  // namespace engine
