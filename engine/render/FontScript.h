#pragma once
#include <cstdint>

namespace engine {

// The scripts the interface draws, one font file each.
enum class FontScript : std::uint8_t {
  Latin,   // Noto Sans: Latin, Cyrillic, Greek, Vietnamese
  Arabic,  // Noto Sans Arabic, shaped right to left
  Thai,    // Noto Sans Thai
  Cjk,     // Droid Sans Fallback: Chinese (simplified and traditional), Japanese
  Korean,  // WenQuanYi Micro Hei: Hangul
};
inline constexpr int FONT_SCRIPT_COUNT = 5;

}  // namespace engine
