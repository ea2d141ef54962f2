#pragma once
#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace engine {

// The sun of a scene: a directional light shining along its object's forward (+z). The first enabled
// light lights the frame; without one the renderer uses a default sun from above and behind.
class Light : public Behaviour {
 public:
  Color Tint{};
  float Intensity = 1.0f;
  Color Ambient{0.35f, 0.35f, 0.4f, 1.0f};  // added to every lit surface; alpha unused
  bool Shadows = true;
  // The world box whose contents cast and receive shadows (the battlefield and a few metres above it).
  glm::vec3 ShadowBoxMin{-20.0f, -1.0f, -50.0f};
  glm::vec3 ShadowBoxMax{20.0f, 6.0f, 50.0f};

  template <class V>
  void Fields(V& v) {
    v("color", Tint);
    v("intensity", Intensity);
    v("ambient", Ambient);
    v("shadows", Shadows);
    v("shadowBoxMin", ShadowBoxMin);
    v("shadowBoxMax", ShadowBoxMax);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  // Its place in the render system's list while enabled (UINT32_MAX otherwise).
  std::uint32_t RenderListIndex = UINT32_MAX;
};

}  // namespace engine
