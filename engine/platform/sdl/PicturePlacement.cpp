/*
 * Picks the rectangle of a window that the game is drawn in and tests points, given relative to
 * that rectangle's corner, against it.
 */
#include "engine/platform/sdl/PicturePlacement.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace engine {

PicturePlacement PicturePlacement::Fit(glm::ivec2 window, float widestAspect) {
  const glm::ivec2 size = glm::max(window, glm::ivec2(1));
  PicturePlacement p;
  p.Size = size;
  if (!(widestAspect > 0.0f)) return p;
  // At 0.75 a 1920x1080 window allows 810 pixels of width, so Offset.x becomes 555.
  const int widest = std::max(1, static_cast<int>(std::lround(static_cast<float>(size.y) * widestAspect)));
  if (size.x <= widest) return p;
  p.Size.x = widest;
  p.Offset.x = (size.x - widest) / 2;
  return p;
}

bool PicturePlacement::Contains(glm::vec2 pixel) const {
  return pixel.x >= 0.0f && pixel.y >= 0.0f && pixel.x <= static_cast<float>(Size.x) &&
         pixel.y <= static_cast<float>(Size.y);
}

}  // namespace engine
