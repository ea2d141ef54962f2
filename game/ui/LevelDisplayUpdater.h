#pragma once
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace quorvel {

// Between levels: "LEVEL n", the pictures of this run's theme and the next, and how far into the
// run of nine levels the player is.
class LevelDisplayUpdater : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> CurrentLevelText;
  engine::Ref<engine::Image> CurrentTierImage;
  engine::Ref<engine::Image> NextTierImage;
  engine::Ref<engine::Slider> ProgressBar;
  const std::array<float, 10> SliderSteps = {0, 0.195f, 0.285f, 0.375f, 0.462f, 0.55f, 0.64f, 0.725f, 0.815f, 0.9f};

  template <class V>
  void Fields(V& v) {
    v("currentLevelText", CurrentLevelText);
    v("currentTierImage", CurrentTierImage);
    v("nextTierImage", NextTierImage);
    v("slider", ProgressBar);
  }

  void UpdateLevelDisplay();
};

}  // namespace quorvel
