#pragma once
// Where the game's picture lies in its window. The game is made for portrait screens from 9:21 to 3:4;
// a window wider than the widest of them (a landscape desktop window) shows the game at that shape,
// centred, with the sides filled, rather than stretching the layout across the width. Any narrower
// window is the picture, whole.
#include <glm/vec2.hpp>

namespace engine {

struct PicturePlacement {
  glm::ivec2 Offset{0};  // pixels from the window's lower-left corner
  glm::ivec2 Size{1};    // the game's screen, in pixels

  // `window` in pixels; `widestAspect` is width over height (3/4 for a portrait tablet).
  static PicturePlacement Fit(glm::ivec2 window, float widestAspect);
  bool Contains(glm::vec2 pixel) const;
};

}  // namespace engine
