/*
 * Copies the text's alpha onto a wider picture, spreads it with a disc-shaped maximum filter, and
 * lays the original pixels over the tinted result. The disc is taken row by row: RowMaximum does
 * the sideways spread once per reach, and AddOutline takes the maximum over the shifted rows, so
 * the work per pixel grows with the radius and not with its square.
 */
#include "engine/render/TextOutline.h"

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <deque>

namespace engine {

namespace {

// Each row's running maximum over [x - reach, x + reach] (a monotone queue: linear in the row).
std::vector<std::uint8_t> RowMaximum(const std::vector<std::uint8_t>& alpha, int width, int height, int reach) {
  std::vector<std::uint8_t> out(alpha.size(), 0);
  // Holds column indices whose alpha falls strictly from front to back, so the front is the
  // maximum. A column no larger than a later one can be dropped, as the later one stays in reach
  // longer.
  std::deque<int> window;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = alpha.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    std::uint8_t* target = out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    window.clear();
    int next = 0;
    for (int x = 0; x < width; ++x) {
      while (next < width && next <= x + reach) {
        while (!window.empty() && row[window.back()] <= row[next]) window.pop_back();
        window.push_back(next++);
      }
      while (window.front() < x - reach) window.pop_front();
      // The window still holds column x or a later one at least as large, so it is not empty. With
      // reach 1, the row 0 9 3 0 0 becomes 9 9 9 3 0.
      target[x] = row[window.front()];
    }
  }
  return out;
}

}  // namespace

OutlinedPicture AddOutline(const std::vector<std::uint8_t>& rgba, int width, int height, int radius, glm::vec4 colour) {
  colour = glm::clamp(colour, glm::vec4(0.0f), glm::vec4(1.0f));
  if (radius <= 0 || colour.a <= 0.0f || width <= 0 || height <= 0) return {width, height, rgba};
  const int w = width + 2 * radius;
  const int h = height + 2 * radius;
  // The text's coverage on the widened picture.
  std::vector<std::uint8_t> alpha(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      alpha[static_cast<std::size_t>(y + radius) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x + radius)] =
          rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 + 3];

  // A disc is a stack of rows: row dy reaches sqrt(r^2 - dy^2) to each side. One running maximum per
  // distinct reach, then the maximum over the disc's rows.
  const float r = static_cast<float>(radius) + 0.5f;
  std::vector<int> reach(static_cast<std::size_t>(radius) + 1);
  std::vector<std::vector<std::uint8_t>> byReach(static_cast<std::size_t>(radius) + 1);
  // The extra half pixel keeps the disc from ending in a single-pixel tip: radius 2 gives reaches
  // 2, 2 and 1, where r = 2 would give 2, 1 and 0.
  for (int dy = 0; dy <= radius; ++dy) {
    reach[static_cast<std::size_t>(dy)] =
        static_cast<int>(std::floor(std::sqrt(std::max(0.0f, r * r - static_cast<float>(dy * dy)))));
  }
  for (int dy = 0; dy <= radius; ++dy) {
    const int k = reach[static_cast<std::size_t>(dy)];
    // Rows with equal reach share one pass; for radius 2, dy 0 and 1 both use the maximum for
    // reach 2.
    if (byReach[static_cast<std::size_t>(std::min(k, radius))].empty())
      byReach[static_cast<std::size_t>(std::min(k, radius))] = RowMaximum(alpha, w, h, k);
  }
  std::vector<std::uint8_t> grown(alpha.size(), 0);
  for (int y = 0; y < h; ++y) {
    for (int dy = -radius; dy <= radius; ++dy) {
      const int sy = y + dy;
      // Rows beyond the picture hold no coverage, so they cannot raise the maximum.
      if (sy < 0 || sy >= h) continue;
      const auto& source =
          byReach[static_cast<std::size_t>(std::min(reach[static_cast<std::size_t>(std::abs(dy))], radius))];
      const std::uint8_t* from = source.data() + static_cast<std::size_t>(sy) * static_cast<std::size_t>(w);
      std::uint8_t* to = grown.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
      for (int x = 0; x < w; ++x) to[x] = std::max(to[x], from[x]);
    }
  }

  OutlinedPicture out{w, h,
                      std::vector<std::uint8_t>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0)};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
      const float under = colour.a * static_cast<float>(grown[i]) / 255.0f;
      glm::vec4 over{0.0f};
      const int tx = x - radius;
      const int ty = y - radius;
      if (tx >= 0 && ty >= 0 && tx < width && ty < height) {
        const std::size_t t =
            (static_cast<std::size_t>(ty) * static_cast<std::size_t>(width) + static_cast<std::size_t>(tx)) * 4;
        over = glm::vec4(rgba[t], rgba[t + 1], rgba[t + 2], rgba[t + 3]) / 255.0f;
      }
      // The text over its outline, in straight (not premultiplied) alpha.
      const float a = over.a + under * (1.0f - over.a);
      // Leaves the pixel transparent black and avoids dividing by zero below.
      if (a <= 0.0f) continue;
      // Half-covered white text over a full black outline gives a = 1 and mid grey: the soft glyph
      // edge blends into the outline, not into the background.
      const glm::vec3 rgb = (glm::vec3(over) * over.a + glm::vec3(colour) * under * (1.0f - over.a)) / a;
      std::uint8_t* px = out.Rgba.data() + i * 4;
      px[0] = static_cast<std::uint8_t>(std::lround(rgb.r * 255.0f));
      px[1] = static_cast<std::uint8_t>(std::lround(rgb.g * 255.0f));
      px[2] = static_cast<std::uint8_t>(std::lround(rgb.b * 255.0f));
      px[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
    }
  }
  return out;
}

}  // namespace engine
