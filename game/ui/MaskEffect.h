#pragma once
#include "engine/core/Ref.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"

namespace quorvel {

// Sits on a camera and passes every finished picture of that camera through one material: a
// full-screen image pass. What the pass draws is the material's shader's to define.
class MaskEffect : public engine::ImageEffect {
 public:
  engine::Ref<engine::Material> Mat;

  template <class V>
  void Fields(V& v) {
    v("mat", Mat);
  }

  void OnRenderImage(const engine::RenderTexture& source, engine::RenderTexture& destination) override;
};

}  // namespace quorvel
