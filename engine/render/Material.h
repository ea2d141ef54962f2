#pragma once
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Color.h"

namespace engine {

// How a surface looks: a base colour, an optional texture, lit or unlit, opaque or see-through.
class Material : public Asset {
 public:
  Color color{};
  std::string texture;  // image path under assets/, or empty
  bool unlit = false;
  bool transparent = false;
  float emission = 0.0f;  // 0..1 of the base colour added regardless of light

  template <class V>
  void Fields(V& v) {
    v("color", color);
    v("texture", texture);
    v("unlit", unlit);
    v("transparent", transparent);
    v("emission", emission);
  }
};

}  // namespace engine
