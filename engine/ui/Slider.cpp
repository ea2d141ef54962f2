#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::SetValue(float v) {
  if (std::isnan(v)) v = minValue;
  if (wholeNumbers) v = std::round(v);
  value = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (RectTransform* fill = fillRect.Get()) {
    fill->anchorMax.x = NormalizedValue();
    fill->LayoutChanged();
  }
}

float Slider::NormalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  return (value - minValue) / (maxValue - minValue);
}

}  // namespace engine
