#pragma once
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Camera.h"
#include "engine/core/Ref.h"

namespace quorvel {

// Frames the fight on every screen shape: sets the battle camera's field of view so that every point
// of `FramedPoints` (the corners of the fight: both finish lines, the bomb's travel, the line where the
// computer's units enter, as high as their bars) shows inside the rows the HUD leaves to the
// battlefield (UIManager::BattlefieldRows) and inside the screen's sides, as large as that allows.
//
// Only the field of view changes, and only when the screen or those rows do. The camera keeps the
// place and the angle the scene gives it: the fit is made from the place the camera manager rests at,
// so the end-of-level flight, which moves the camera, does not zoom it.
class CameraFraming : public engine::Behaviour {
 public:
  std::vector<glm::vec3> FramedPoints;
  // Kept clear around the framed points, as a share of the screen's height.
  float Margin = 0.012f;
  const float MinFieldOfView = 10.0f;
  const float MaxFieldOfView = 100.0f;

  template <class V>
  void Fields(V& v) {
    v("FramedPoints", FramedPoints);
    v("Margin", Margin);
  }

  void Start() override;
  void LateUpdate() override;

  // The smallest vertical field of view, in degrees, that shows every framed point between the screen
  // rows `rows` (pixels from the bottom: lowest, highest) of a screen of `screen` pixels, seen from
  // `position` with `rotation`; clamped to MIN_FIELD_OF_VIEW..MAX_FIELD_OF_VIEW.
  float FitFieldOfView(glm::ivec2 screen, glm::vec2 rows, glm::vec3 position, const glm::quat& rotation) const;
  // Fits the camera now.
  void Fit();

 private:
  engine::Ref<engine::Camera> Framed;
  glm::ivec2 FittedScreen{0};
  glm::vec2 FittedRows{-1.0f};
};

}  // namespace quorvel
