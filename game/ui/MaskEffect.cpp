/*
 * Blit draws the source picture into the destination using Mat.
 */
#include "game/ui/MaskEffect.h"

namespace quorvel {

void MaskEffect::OnRenderImage(const engine::RenderTexture& source, engine::RenderTexture& destination) {
  engine::Graphics::Blit(source, destination, Mat.Get());
}

}  // namespace quorvel
