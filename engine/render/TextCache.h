#pragma once
// Rasterised texts kept as GPU textures, one per (string, font, size, style), so a text that does not
// change costs nothing per frame. An entry unused for EVICT_AFTER_FRAMES frames is released, so a
// running counter does not pile up textures. Needs the GL context current, as the renderer does.
#include "engine/render/FontLibrary.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

struct TextCacheStats {
  std::int64_t Hits = 0;            // lookups answered from the cache
  std::int64_t Rasterisations = 0;  // lookups that had to draw the text
  std::int64_t Evictions = 0;
  int Entries = 0;
};

struct TextLookup {
  RasterStatus Status = RasterStatus::Failed;  // Ready = Texture and Size are valid
  std::uint32_t Texture = 0;                   // GL texture name, owned by the cache
  glm::ivec2 Size{0};                          // pixels, the outline included
  int Padding = 0;                             // pixels of outline on each side of the text
};

class TextCache {
 public:
  static constexpr int EVICT_AFTER_FRAMES = 120;

  explicit TextCache(FontLibrary& fonts);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The texture of a text; rasterised only when no entry has the same string, script, size and style
  // (colours compare at 8 bits per channel).
  TextLookup Find(const std::string& utf8, const std::string& language, int sizePixels, const TextStyle& style);
  TextLookup Find(const std::string& utf8, const std::string& language, int sizePixels, glm::vec4 colour) {
    TextStyle style;
    style.Colour = colour;
    return Find(utf8, language, sizePixels, style);
  }

  // Advances the frame count and releases entries that have gone unused for too long.
  void EndFrame();

  const TextCacheStats& Stats() const;

 private:
  struct State;
  std::unique_ptr<State> S;
};

}  // namespace engine
