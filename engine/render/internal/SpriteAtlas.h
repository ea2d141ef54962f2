#pragma once
// Internal to engine/render: the interface's images gathered into one mip-mapped texture, so that the
// quads of a canvas, whatever image each shows, draw in one call. An image joins the atlas the first
// time a quad shows it, copied on the GPU from its own texture, with its edge pixels repeated around
// it (PADDING pixels, which keeps bilinear and mip-mapped sampling from reaching its neighbours, as
// clamping to the edge would). Images larger than MAX_IMAGE, or that no longer fit, keep being drawn
// from their own texture. Needs the GL context current for its whole life.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "engine/render/AtlasPacker.h"

namespace engine {

class SpriteAtlas {
 public:
  static constexpr int PAGE = 2048;
  static constexpr int PADDING = 8;
  static constexpr int MaxImage = 512;

  SpriteAtlas();
  ~SpriteAtlas();
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;

  // Where the image of GL texture `texture` (of `size` pixels, known to the caller by `key`) lies in
  // the atlas, as u0, v0, u1, v1 (v down, as the image's own); copied in on first use. None when the
  // image is too large or does not fit: draw it from its own texture.
  std::optional<glm::vec4> Place(std::uint64_t key, std::uint32_t texture, glm::ivec2 size);
  // A texture is released: its room is given back.
  void Forget(std::uint64_t key);
  // Where a block of white lies: plain-colour quads draw from it.
  glm::vec4 White() const { return WhiteUv; }
  // Brings the mip levels up to date after images joined; call before drawing from the atlas.
  void Finish();
  std::uint32_t Texture() const { return TextureId; }
  // Whether a look-up blends the two mip levels nearest its size (the default) or reads the nearest
  // one only: half the filtering work, for a rasteriser on the processor, where the interface is
  // drawn at one size and the nearest level is nearly the same picture.
  void BlendMipLevels(bool blend);

 private:
  struct Placed {
    glm::ivec4 Room{0};
    glm::vec4 Uv{0.0f};
    bool Fits = false;
  };

  AtlasPacker Packer{glm::ivec2(PAGE), PADDING};
  std::unordered_map<std::uint64_t, Placed> Placements;
  glm::vec4 WhiteUv{0.0f};
  std::uint32_t TextureId = 0;
  std::uint32_t AtlasFbo = 0;
  std::uint32_t SourceFbo = 0;
  bool MipsStale = false;
};

}  // namespace engine
