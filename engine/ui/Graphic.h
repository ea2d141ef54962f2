#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace engine {

class Canvas;

// Something the user interface draws (an image or a text). With raycastTarget it also catches
// pointers: a finger over it is "over the user interface".
class Graphic : public Behaviour {
 public:
  Color Tint{};
  bool RaycastTarget = true;

  template <class V>
  void Fields(V& v) {
    v("color", Tint);
    v("raycastTarget", RaycastTarget);
  }

  void SetColor(Color c) { Tint = c; }
  // The canvas this graphic belongs to (its nearest ancestor canvas), or null.
  Canvas* GetCanvas() const;
  // Product of the opacities of the canvas groups above it.
  float GroupAlpha() const;
  // Whether a pointer at a screen point hits it: active, a raycast target, not under a canvas group
  // that lets pointers through, and inside its rectangle.
  bool Hits(glm::vec2 screenPoint) const;
};

}  // namespace engine
