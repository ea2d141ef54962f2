/*
 * Records the material on the screen picture instead of copying pixels, so a later accepted blit
 * replaces an earlier one.
 */
#include "engine/render/Graphics.h"

#include "engine/render/RenderTexture.h"

namespace engine {

void Graphics::Blit(const RenderTexture& source, RenderTexture& destination, const Material* material) {
  if (source.kind() != RenderTexture::Kind::CameraPicture || destination.kind() != RenderTexture::Kind::Screen) return;
  destination.Through = material;
}

}  // namespace engine
