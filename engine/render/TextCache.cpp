#include "engine/render/TextCache.h"

#include <epoxy/gl.h>

#include <glm/common.hpp>

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/AtlasPacker.h"
#include "engine/render/internal/AtlasTexture.h"

namespace engine {

namespace {

// Each text sits in the atlas with a transparent pixel around it, so bilinear sampling at its edge
// reads nothing of its neighbours.
constexpr int ATLAS_BORDER = 1;

struct Entry {
  GLuint texture = 0;  // a texture of its own, when the atlas had no room
  glm::ivec4 room{0};  // in the atlas otherwise
  bool inAtlas = false;
  glm::ivec2 size{0};
  int padding = 0;
  RasterStatus status = RasterStatus::Failed;
  std::int64_t lastUsedFrame = 0;
};

glm::vec4 AtlasUv(const Entry& e) {
  const glm::vec2 at = glm::vec2(e.room.x, e.room.y) + float(ATLAS_BORDER);
  return glm::vec4(at, at + glm::vec2(e.size)) / float(TextCache::ATLAS_SIZE);
}

std::uint32_t PackColour(glm::vec4 colour) {
  const glm::vec4 c = glm::clamp(colour, glm::vec4(0.0f), glm::vec4(1.0f)) * 255.0f + 0.5f;
  return (static_cast<std::uint32_t>(c.r) << 24) | (static_cast<std::uint32_t>(c.g) << 16) |
         (static_cast<std::uint32_t>(c.b) << 8) | static_cast<std::uint32_t>(c.a);
}

}  // namespace

struct TextCache::State {
  FontLibrary* fonts = nullptr;
  std::unordered_map<std::string, Entry> entries;
  std::int64_t frame = 0;
  TextCacheStats stats;
  AtlasPacker packer{glm::ivec2(ATLAS_SIZE), 2};
  GLuint atlas = 0;
  std::vector<std::uint8_t> padded;  // a text with its border, on its way to the atlas

  void Release(Entry& e) {
    if (e.texture) glDeleteTextures(1, &e.texture);
    if (e.inAtlas) packer.Free(e.room);
    e.texture = 0;
    e.inAtlas = false;
  }

  // Room in the atlas, making way when needed by releasing the texts not used in this frame, the
  // longest unused first.
  std::optional<glm::ivec4> Room(glm::ivec2 size) {
    if (size.x > ATLAS_SIZE || size.y > ATLAS_SIZE) return std::nullopt;
    if (std::optional<glm::ivec4> room = packer.Allocate(size)) return room;
    std::vector<std::unordered_map<std::string, Entry>::iterator> idle;
    for (auto it = entries.begin(); it != entries.end(); ++it)
      if (it->second.inAtlas && it->second.lastUsedFrame < frame) idle.push_back(it);
    std::sort(idle.begin(), idle.end(),
              [](auto a, auto b) { return a->second.lastUsedFrame < b->second.lastUsedFrame; });
    for (auto it : idle) {
      Release(it->second);
      entries.erase(it);
      ++stats.Evictions;
      if (std::optional<glm::ivec4> room = packer.Allocate(size)) return room;
    }
    return std::nullopt;
  }

  void EnsureAtlas() {
    if (atlas) return;
    atlas = CreateAtlasTexture(ATLAS_SIZE, false);
  }
};

TextCache::TextCache(FontLibrary& fonts) : S(std::make_unique<State>()) { S->fonts = &fonts; }

TextCache::~TextCache() {
  for (auto& [key, entry] : S->entries) {
    if (entry.texture) glDeleteTextures(1, &entry.texture);
  }
  if (S->atlas) glDeleteTextures(1, &S->atlas);
}

std::uint32_t TextCache::AtlasTexture() const { return S->atlas; }

TextLookup TextCache::Find(const std::string& utf8, const std::string& language, int sizePixels,
                           const TextStyle& style) {
  std::string key = utf8;
  key.push_back('\0');
  key += std::to_string(static_cast<int>(FontLibrary::ScriptFor(language)));
  key.push_back(':');
  key += std::to_string(sizePixels);
  key.push_back(':');
  key += std::to_string(PackColour(style.Colour));
  key.push_back(style.Bold ? 'b' : 'r');
  if (style.OutlinePixels > 0) {
    key += std::to_string(style.OutlinePixels);
    key.push_back(':');
    key += std::to_string(PackColour(style.OutlineColour));
  }

  const auto lookup = [this](const Entry& e) {
    if (e.inAtlas) return TextLookup{e.status, S->atlas, AtlasUv(e), e.size, e.padding, true};
    return TextLookup{e.status, e.texture, glm::vec4(0, 0, 1, 1), e.size, e.padding, false};
  };
  if (auto it = S->entries.find(key); it != S->entries.end()) {
    it->second.lastUsedFrame = S->frame;
    ++S->stats.Hits;
    return lookup(it->second);
  }

  ++S->stats.Rasterisations;
  RasterisedText raster = S->fonts->Rasterise(utf8, language, sizePixels, style);
  Entry entry;
  entry.status = raster.Status;
  entry.lastUsedFrame = S->frame;
  if (raster.Status == RasterStatus::Ready) {
    entry.size = {raster.Width, raster.Height};
    entry.padding = raster.Padding;
    S->EnsureAtlas();
    if (const std::optional<glm::ivec4> room = S->Room(entry.size + 2 * ATLAS_BORDER)) {
      entry.room = *room;
      entry.inAtlas = true;
      // The text with its transparent border, over whatever the room held before.
      const int w = raster.Width + 2 * ATLAS_BORDER, h = raster.Height + 2 * ATLAS_BORDER;
      S->padded.assign(static_cast<std::size_t>(w) * h * 4, 0);
      for (int y = 0; y < raster.Height; ++y)
        std::copy_n(raster.Rgba.data() + static_cast<std::size_t>(y) * raster.Width * 4,
                    static_cast<std::size_t>(raster.Width) * 4,
                    S->padded.data() + (static_cast<std::size_t>(y + ATLAS_BORDER) * w + ATLAS_BORDER) * 4);
      glBindTexture(GL_TEXTURE_2D, S->atlas);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexSubImage2D(GL_TEXTURE_2D, 0, room->x, room->y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, S->padded.data());
    }
  }
  if (raster.Status == RasterStatus::Ready && !entry.inAtlas) {
    glGenTextures(1, &entry.texture);
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, raster.Width, raster.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 raster.Rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  // Failures are kept too, so a missing font is not retried every frame.
  S->entries.emplace(std::move(key), entry);
  S->stats.Entries = static_cast<int>(S->entries.size());
  return lookup(entry);
}

void TextCache::EndFrame() {
  ++S->frame;
  for (auto it = S->entries.begin(); it != S->entries.end();) {
    if (S->frame - it->second.lastUsedFrame > EVICT_AFTER_FRAMES) {
      S->Release(it->second);
      it = S->entries.erase(it);
      ++S->stats.Evictions;
    } else {
      ++it;
    }
  }
  S->stats.Entries = static_cast<int>(S->entries.size());
}

const TextCacheStats& TextCache::Stats() const { return S->stats; }

}  // namespace engine
