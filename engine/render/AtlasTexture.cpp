/*
 * Creates a square RGBA8 texture cleared to transparent black and leaves it bound to
 * GL_TEXTURE_2D; the caller owns the returned name.
 */
#include "engine/render/internal/AtlasTexture.h"

#include <epoxy/gl.h>

#include <vector>

namespace engine {

std::uint32_t CreateAtlasTexture(int edge, bool mipmapped) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  const std::vector<std::uint8_t> clear(static_cast<std::size_t>(edge) * static_cast<std::size_t>(edge) * 4, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, edge, edge, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
  // Only level 0 is filled here, so a mipmapped texture needs its smaller levels generated before
  // it can be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

}  // namespace engine
