/*
 * Looks up texts by a key built from everything that changes their pixels, and rasterises and
 * uploads a text on its first request. Find stamps the entry it answers from with the current
 * frame number; EndFrame advances that number and deletes entries whose stamp has grown too old.
 * EndFrame therefore has to run once per frame for the ages to mean frames. The cache owns the
 * textures, and the font library passed in must outlive it.
 */
#include "engine/render/TextCache.h"

#include <epoxy/gl.h>

#include <glm/common.hpp>

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {

struct Entry {
  GLuint Texture = 0;
  glm::ivec2 Size{0};
  int Padding = 0;
  RasterStatus Status = RasterStatus::Failed;
  std::int64_t LastUsedFrame = 0;
};

// Clamping keeps a channel from spilling into its neighbour's byte, and the added 0.5 rounds to
// nearest: 0.5 becomes 128.
std::uint32_t PackColour(glm::vec4 colour) {
  const glm::vec4 c = glm::clamp(colour, glm::vec4(0.0f), glm::vec4(1.0f)) * 255.0f + 0.5f;
  return (static_cast<std::uint32_t>(c.r) << 24) | (static_cast<std::uint32_t>(c.g) << 16) |
         (static_cast<std::uint32_t>(c.b) << 8) | static_cast<std::uint32_t>(c.a);
}

}  // namespace

struct TextCache::State {
  FontLibrary* Fonts = nullptr;
  std::unordered_map<std::string, Entry> Entries;
  std::int64_t Frame = 0;
  TextCacheStats Stats;
};

TextCache::TextCache(FontLibrary& fonts) : S(std::make_unique<State>()) { S->Fonts = &fonts; }

TextCache::~TextCache() {
  for (auto& [key, entry] : S->Entries) {
    if (entry.Texture) glDeleteTextures(1, &entry.Texture);
  }
}

TextLookup TextCache::Find(const std::string& utf8, const std::string& language, int sizePixels,
                           const TextStyle& style) {
  std::string key = utf8;
  // The zero byte parts the text from the fields after it, since a text may itself hold digits and
  // colons. The language enters as its script, so languages that share one also share entries.
  key.push_back('\0');
  key += std::to_string(static_cast<int>(FontLibrary::ScriptFor(language)));
  key.push_back(':');
  key += std::to_string(sizePixels);
  key.push_back(':');
  key += std::to_string(PackColour(style.Colour));
  key.push_back(style.Bold ? 'b' : 'r');
  // Without an outline its colour stays out of the key, so styles that differ just there share a
  // texture.
  if (style.OutlinePixels > 0) {
    key += std::to_string(style.OutlinePixels);
    key.push_back(':');
    key += std::to_string(PackColour(style.OutlineColour));
  }

  if (auto it = S->Entries.find(key); it != S->Entries.end()) {
    it->second.LastUsedFrame = S->Frame;
    ++S->Stats.Hits;
    return TextLookup{it->second.Status, it->second.Texture, it->second.Size, it->second.Padding};
  }

  ++S->Stats.Rasterisations;
  RasterisedText raster = S->Fonts->Rasterise(utf8, language, sizePixels, style);
  Entry entry;
  entry.Status = raster.Status;
  entry.LastUsedFrame = S->Frame;
  if (raster.Status == RasterStatus::Ready) {
    glGenTextures(1, &entry.Texture);
    glBindTexture(GL_TEXTURE_2D, entry.Texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, raster.Width, raster.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 raster.Rgba.data());
    // The texture has a single level, while GL's default minifying filter expects mipmaps and
    // would leave it incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    entry.Size = {raster.Width, raster.Height};
    entry.Padding = raster.Padding;
  }
  // Failures are kept too, so a missing font is not retried every frame.
  S->Entries.emplace(std::move(key), entry);
  S->Stats.Entries = static_cast<int>(S->Entries.size());
  return TextLookup{entry.Status, entry.Texture, entry.Size, entry.Padding};
}

void TextCache::EndFrame() {
  ++S->Frame;
  for (auto it = S->Entries.begin(); it != S->Entries.end();) {
    // An entry last used in frame 10 survives while the count is at most 130 and goes when it
    // reaches 131. A texture name kept without calling Find again dies with its entry.
    if (S->Frame - it->second.LastUsedFrame > EVICT_AFTER_FRAMES) {
      if (it->second.Texture) glDeleteTextures(1, &it->second.Texture);
      it = S->Entries.erase(it);
      ++S->Stats.Evictions;
    } else {
      ++it;
    }
  }
  S->Stats.Entries = static_cast<int>(S->Entries.size());
}

const TextCacheStats& TextCache::Stats() const { return S->Stats; }

}  // namespace engine
