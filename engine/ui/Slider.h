#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class RectTransform;

// A bar showing a value in a range. The value is always clamped to [minValue, maxValue]; the fill
// rectangle's right anchor follows the normalised value.
class Slider : public Behaviour {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  Ref<RectTransform> fillRect;

  template <class V>
  void Fields(V& v) {
    v("minValue", minValue);
    v("maxValue", maxValue);
    v("wholeNumbers", wholeNumbers);
    v("value", value);
    v("fillRect", fillRect);
  }

  float Value() const { return value; }
  void SetValue(float v);
  float NormalizedValue() const;
  void Awake() override { SetValue(value); }

 private:
  float value = 0.0f;
};

}  // namespace engine
