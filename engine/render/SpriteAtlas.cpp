/*
 * Copies images from their own GL textures into one shared page, each with its edge pixels
 * stretched into a border, so they can be drawn with a single texture bound. Place remembers its
 * answer for a key, refusals included, until Forget drops it. New pixels only mark the mip levels
 * as stale; Finish rebuilds them once for the whole batch, so it has to run after the placements
 * and before drawing.
 */
#include "engine/render/internal/SpriteAtlas.h"

#include <epoxy/gl.h>

#include "engine/render/internal/AtlasTexture.h"

#include <vector>

namespace engine {

namespace {

// Copies a rectangle of the read framebuffer's picture to one of the draw framebuffer's, stretched.
void Blit(glm::ivec4 from, glm::ivec4 to) {
  // GL wants two corners here, not a corner and a size. Nearest filtering makes a stretched single
  // pixel repeat exactly.
  glBlitFramebuffer(from.x, from.y, from.x + from.z, from.y + from.w, to.x, to.y, to.x + to.z, to.y + to.w,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

}  // namespace

SpriteAtlas::SpriteAtlas() {
  TextureId = CreateAtlasTexture(PAGE, true);
  glGenFramebuffers(1, &AtlasFbo);
  glGenFramebuffers(1, &SourceFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, AtlasFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, TextureId, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  // The white block: one room of the alignment's size, its middle sampled.
  if (const std::optional<glm::ivec4> room = Packer.Allocate(glm::ivec2(PADDING))) {
    const std::vector<std::uint8_t> whitePixels(static_cast<std::size_t>(room->z) * room->w * 4, 255);
    glBindTexture(GL_TEXTURE_2D, TextureId);
    glTexSubImage2D(GL_TEXTURE_2D, 0, room->x, room->y, room->z, room->w, GL_RGBA, GL_UNSIGNED_BYTE,
                    whitePixels.data());
    // Both corners are the same point, so a quad drawn with WhiteUv samples plain white wherever
    // it is filled.
    const glm::vec2 centre = (glm::vec2(room->x, room->y) + 0.5f * glm::vec2(room->z, room->w)) / float(PAGE);
    WhiteUv = glm::vec4(centre, centre);
    MipsStale = true;
  }
  glBindTexture(GL_TEXTURE_2D, 0);
}

SpriteAtlas::~SpriteAtlas() {
  glDeleteFramebuffers(1, &AtlasFbo);
  glDeleteFramebuffers(1, &SourceFbo);
  glDeleteTextures(1, &TextureId);
}

std::optional<glm::vec4> SpriteAtlas::Place(std::uint64_t key, std::uint32_t source, glm::ivec2 size) {
  if (const auto it = Placements.find(key); it != Placements.end()) {
    if (!it->second.Fits) return std::nullopt;
    return it->second.Uv;
  }
  // The entry goes in before the checks, so a refused key is answered from the map next time
  // instead of being tried again.
  Placed& entry = Placements[key];
  if (size.x <= 0 || size.y <= 0 || size.x > MaxImage || size.y > MaxImage) return std::nullopt;
  const std::optional<glm::ivec4> room = Packer.Allocate(size + 2 * PADDING);
  if (!room) return std::nullopt;
  entry.Room = *room;
  entry.Fits = true;
  const glm::ivec2 at = glm::ivec2(room->x, room->y) + PADDING;
  entry.Uv = glm::vec4(glm::vec2(at), glm::vec2(at + size)) / float(PAGE);

  GLint previousRead = 0, previousDraw = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousDraw);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, SourceFbo);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, source, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, AtlasFbo);
  const int p = PADDING, w = size.x, h = size.y;
  Blit({0, 0, w, h}, {at.x, at.y, w, h});
  // The edges stretched outwards, then the corners.
  Blit({0, 0, 1, h}, {at.x - p, at.y, p, h});
  // For an image 10 wide, column 9 is repeated over the p columns from at.x + 10, so filtering
  // past the edge meets the image's own colour.
  Blit({w - 1, 0, 1, h}, {at.x + w, at.y, p, h});
  Blit({0, 0, w, 1}, {at.x, at.y - p, w, p});
  Blit({0, h - 1, w, 1}, {at.x, at.y + h, w, p});
  Blit({0, 0, 1, 1}, {at.x - p, at.y - p, p, p});
  Blit({w - 1, 0, 1, 1}, {at.x + w, at.y - p, p, p});
  Blit({0, h - 1, 1, 1}, {at.x - p, at.y + h, p, p});
  Blit({w - 1, h - 1, 1, 1}, {at.x + w, at.y + h, p, p});
  // A texture still attached here would keep its storage alive after its owner deleted it.
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead));
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previousDraw));
  MipsStale = true;
  return entry.Uv;
}

void SpriteAtlas::Forget(std::uint64_t key) {
  const auto it = Placements.find(key);
  if (it == Placements.end()) return;
  // Only a placed key holds a room; the old pixels stay in the page until something is placed over
  // them.
  if (it->second.Fits) Packer.Free(it->second.Room);
  Placements.erase(it);
}

void SpriteAtlas::BlendMipLevels(bool blend) {
  glBindTexture(GL_TEXTURE_2D, TextureId);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, blend ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void SpriteAtlas::Finish() {
  if (!MipsStale) return;
  glBindTexture(GL_TEXTURE_2D, TextureId);
  glGenerateMipmap(GL_TEXTURE_2D);
  MipsStale = false;
}

}  // namespace engine
