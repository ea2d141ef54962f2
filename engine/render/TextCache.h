#pragma once
// Rasterised texts kept on the GPU, one per (string, font, size, style), so a text that does not
// change costs nothing per frame. They share one texture, the text atlas (ATLAS_SIZE pixels square),
// so that the texts of a canvas draw in one call with its images; a text that finds no room there,
// even after texts unused in this frame have made way, gets a texture of its own. An entry unused
// for EVICT_AFTER_FRAMES frames is released, so a running counter does not pile up texts. Needs the
// GL context current, as the renderer does.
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
  RasterStatus Status = RasterStatus::Failed;  // Ready = Texture, Uv and Size are valid
  std::uint32_t Texture = 0;                   // GL texture name, owned by the cache
  glm::vec4 Uv{0.0f, 0.0f, 1.0f, 1.0f};        // u0, v0, u1, v1 of the text in Texture, v down
  glm::ivec2 Size{0};                          // pixels, the outline included
  int Padding = 0;                             // pixels of outline on each side of the text
  bool InAtlas = false;                        // Texture is the text atlas
};

class TextCache {
 public:
  static constexpr int EvictAfterFrames = 120;
  static constexpr int AtlasSize = 1024;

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
  // The text atlas's GL texture (0 before the first text).
  std::uint32_t AtlasTexture() const;

  const TextCacheStats& Stats() const;

 private:
  struct State;
  std::unique_ptr<State> S;
};

}  // namespace engine
