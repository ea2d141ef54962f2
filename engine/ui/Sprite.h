#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/assets/Asset.h"

namespace engine {

// A picture for the user interface: a region of an image file. Loaded from a PNG under assets/ (the
// whole image), or from a JSON sprite file naming an image and a region in pixels.
class Sprite : public Asset {
 public:
  std::string Texture;         // image path under assets/
  glm::vec4 Rect{0, 0, 0, 0};  // x, y (from the top left), width, height in pixels; zero size = the whole image
  template <class V>
  void Fields(V& v) {
    v("texture", Texture);
    v("rect", Rect);
  }
};

}  // namespace engine
