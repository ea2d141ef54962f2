/*
 * Keeps a slider's value within its range and stretches the fill rectangle to match, by moving its
 * right anchor to the normalised value.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::SetValue(float v) {
  if (std::isnan(v)) v = MinValue;
  if (WholeNumbers) v = std::round(v);
  // The bounds are sorted because std::clamp needs low before high.
  CurrentValue = std::clamp(v, std::min(MinValue, MaxValue), std::max(MinValue, MaxValue));
  if (RectTransform* fill = FillRect.Get()) {
    fill->AnchorMax.x = NormalizedValue();
    fill->LayoutChanged();
  }
}

float Slider::NormalizedValue() const {
  if (MaxValue == MinValue) return 0.0f;
  return (CurrentValue - MinValue) / (MaxValue - MinValue);
}

}  // namespace engine
