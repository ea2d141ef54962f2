/*
 * Find builds a key from everything that changes a text's picture and answers from the map when it
 * can; otherwise it rasterises the text and uploads it. Entries carry the frame they were last
 * used in: Find refreshes it, Room lets only texts from earlier frames make way, and EndFrame
 * advances the count and drops the old ones. A returned lookup is good for the current frame,
 * since its room may be reused in a later one.
 */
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

// At most one of Texture and Room is in use, and InAtlas tells which; a text that failed to
// rasterise has neither.
struct Entry {
  GLuint Texture = 0;  // a texture of its own, when the atlas had no room
  glm::ivec4 Room{0};  // in the atlas otherwise
  bool InAtlas = false;
  glm::ivec2 Size{0};
  int Padding = 0;
  RasterStatus Status = RasterStatus::Failed;
  std::int64_t LastUsedFrame = 0;
};

glm::vec4 AtlasUv(const Entry& e) {
  // Steps over the border, so a 30 x 8 text in a room at (64, 32) covers pixels 65 to 95 and 33 to
  // 41, divided by 1024.
  const glm::vec2 at = glm::vec2(e.Room.x, e.Room.y) + float(ATLAS_BORDER);
  return glm::vec4(at, at + glm::vec2(e.Size)) / float(TextCache::AtlasSize);
}

std::uint32_t PackColour(glm::vec4 colour) {
  // Clamping comes first because converting a negative float to unsigned is undefined. Adding a
  // half rounds: 0.5 becomes 127.5, then 128.
  const glm::vec4 c = glm::clamp(colour, glm::vec4(0.0f), glm::vec4(1.0f)) * 255.0f + 0.5f;
  return (static_cast<std::uint32_t>(c.r) << 24) | (static_cast<std::uint32_t>(c.g) << 16) |
         (static_cast<std::uint32_t>(c.b) << 8) | static_cast<std::uint32_t>(c.a);
}

}  // namespace

struct TextCache::State {
  FontLibrary* Fonts = nullptr;
  std::unordered_map<std::string, Entry> Cached;
  std::int64_t Frame = 0;
  TextCacheStats Counts;
  AtlasPacker Packer{glm::ivec2(AtlasSize), 2};
  GLuint Atlas = 0;
  std::vector<std::uint8_t> Padded;  // a text with its border, on its way to the atlas

  void Release(Entry& e) {
    if (e.Texture) glDeleteTextures(1, &e.Texture);
    if (e.InAtlas) Packer.Free(e.Room);
    e.Texture = 0;
    e.InAtlas = false;
  }

  // Room in the atlas, making way when needed by releasing the texts not used in this frame, the
  // longest unused first.
  std::optional<glm::ivec4> Room(glm::ivec2 size) {
    // Without this check a text that can never fit would drive out every idle text for nothing.
    if (size.x > AtlasSize || size.y > AtlasSize) return std::nullopt;
    if (std::optional<glm::ivec4> room = Packer.Allocate(size)) return room;
    std::vector<std::unordered_map<std::string, Entry>::iterator> idle;
    // Texts used in this frame are spared: their coordinates have already been handed out, and new
    // pixels there would show in their place.
    for (auto it = Cached.begin(); it != Cached.end(); ++it)
      if (it->second.InAtlas && it->second.LastUsedFrame < Frame) idle.push_back(it);
    std::sort(idle.begin(), idle.end(),
              [](auto a, auto b) { return a->second.LastUsedFrame < b->second.LastUsedFrame; });
    for (auto it : idle) {
      // Erasing from an unordered_map leaves iterators to other elements valid, so the rest of the
      // list can still be used.
      Release(it->second);
      Cached.erase(it);
      ++Counts.Evictions;
      if (std::optional<glm::ivec4> room = Packer.Allocate(size)) return room;
    }
    return std::nullopt;
  }

  void EnsureAtlas() {
    if (Atlas) return;
    Atlas = CreateAtlasTexture(AtlasSize, false);
  }
};

TextCache::TextCache(FontLibrary& fonts) : S(std::make_unique<State>()) { S->Fonts = &fonts; }

TextCache::~TextCache() {
  for (auto& [key, entry] : S->Cached) {
    if (entry.Texture) glDeleteTextures(1, &entry.Texture);
  }
  if (S->Atlas) glDeleteTextures(1, &S->Atlas);
}

std::uint32_t TextCache::AtlasTexture() const { return S->Atlas; }

TextLookup TextCache::Find(const std::string& utf8, const std::string& language, int sizePixels,
                           const TextStyle& style) {
  std::string key = utf8;
  key.push_back('\0');
  // The zero byte above keeps digits at the end of the text apart from these numbers. The script
  // goes in, not the language, so languages that share a script share the entry.
  key += std::to_string(static_cast<int>(FontLibrary::ScriptFor(language)));
  key.push_back(':');
  key += std::to_string(sizePixels);
  key.push_back(':');
  key += std::to_string(PackColour(style.Colour));
  key.push_back(style.Bold ? 'b' : 'r');
  // The outline's colour counts only when there is an outline, so it cannot split otherwise equal
  // texts.
  if (style.OutlinePixels > 0) {
    key += std::to_string(style.OutlinePixels);
    key.push_back(':');
    key += std::to_string(PackColour(style.OutlineColour));
  }

  const auto lookup = [this](const Entry& e) {
    if (e.InAtlas) return TextLookup{e.Status, S->Atlas, AtlasUv(e), e.Size, e.Padding, true};
    return TextLookup{e.Status, e.Texture, glm::vec4(0, 0, 1, 1), e.Size, e.Padding, false};
  };
  if (auto it = S->Cached.find(key); it != S->Cached.end()) {
    it->second.LastUsedFrame = S->Frame;
    ++S->Counts.Hits;
    return lookup(it->second);
  }

  ++S->Counts.Rasterisations;
  RasterisedText raster = S->Fonts->Rasterise(utf8, language, sizePixels, style);
  Entry entry;
  entry.Status = raster.Status;
  entry.LastUsedFrame = S->Frame;
  if (raster.Status == RasterStatus::Ready) {
    entry.Size = {raster.Width, raster.Height};
    entry.Padding = raster.Padding;
    S->EnsureAtlas();
    // The new entry is not in the map yet, so making room cannot evict it.
    if (const std::optional<glm::ivec4> room = S->Room(entry.Size + 2 * ATLAS_BORDER)) {
      entry.Room = *room;
      entry.InAtlas = true;
      // The text with its transparent border, over whatever the room held before.
      const int w = raster.Width + 2 * ATLAS_BORDER, h = raster.Height + 2 * ATLAS_BORDER;
      S->Padded.assign(static_cast<std::size_t>(w) * h * 4, 0);
      // For a text 30 pixels wide w is 32, so row 0 starts at byte (1 * 32 + 1) * 4 = 132.
      for (int y = 0; y < raster.Height; ++y)
        std::copy_n(raster.Rgba.data() + static_cast<std::size_t>(y) * raster.Width * 4,
                    static_cast<std::size_t>(raster.Width) * 4,
                    S->Padded.data() + (static_cast<std::size_t>(y + ATLAS_BORDER) * w + ATLAS_BORDER) * 4);
      glBindTexture(GL_TEXTURE_2D, S->Atlas);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexSubImage2D(GL_TEXTURE_2D, 0, room->x, room->y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, S->Padded.data());
    }
  }
  if (raster.Status == RasterStatus::Ready && !entry.InAtlas) {
    glGenTextures(1, &entry.Texture);
    glBindTexture(GL_TEXTURE_2D, entry.Texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, raster.Width, raster.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 raster.Rgba.data());
    // The default minifying filter needs mip levels, which this texture lacks; without this line
    // it would be incomplete and not sample.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  // Failures are kept too, so a missing font is not retried every frame.
  S->Cached.emplace(std::move(key), entry);
  S->Counts.Entries = static_cast<int>(S->Cached.size());
  return lookup(entry);
}

void TextCache::EndFrame() {
  ++S->Frame;
  for (auto it = S->Cached.begin(); it != S->Cached.end();) {
    // A text last used in frame 10 is kept up to count 130 and released at 131.
    if (S->Frame - it->second.LastUsedFrame > EvictAfterFrames) {
      S->Release(it->second);
      it = S->Cached.erase(it);
      ++S->Counts.Evictions;
    } else {
      ++it;
    }
  }
  S->Counts.Entries = static_cast<int>(S->Cached.size());
}

const TextCacheStats& TextCache::Stats() const { return S->Counts; }

}  // namespace engine
