#pragma once

namespace engine {

// A colour as four floats (red, green, blue, alpha) in 0..1.
struct Color {
  float R = 1.0f, G = 1.0f, B = 1.0f, A = 1.0f;
  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
