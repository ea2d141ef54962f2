#pragma once
// Puts an outline under a rasterised text: the glyphs' coverage grown by a disc of the outline's
// radius, in the outline colour, with the text drawn over it. Done once when a text is rasterised,
// so an outlined text is still one texture and one quad.
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace engine {

struct OutlinedPicture {
  int Width = 0;   // the text's width plus twice the radius
  int Height = 0;  // the text's height plus twice the radius
  std::vector<std::uint8_t> Rgba;
};

// `rgba` is width x height, 8 bits per channel, rows from the top, not premultiplied. A radius of 0
// or less, or a transparent outline colour, gives the picture back as it was.
OutlinedPicture AddOutline(const std::vector<std::uint8_t>& rgba, int width, int height, int radius, glm::vec4 colour);

}  // namespace engine
