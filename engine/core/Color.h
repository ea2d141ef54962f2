#pragma once

namespace engine {

// A colour as four floats (red, green, blue, alpha) in 0..1.
struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
