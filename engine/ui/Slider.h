#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class RectTransform;

// A bar showing a value in a range. The value is always clamped to [minValue, maxValue]; the fill
// rectangle's right anchor follows the normalised value.
class Slider : public Behaviour {
 public:
  float MinValue = 0.0f;
  float MaxValue = 1.0f;
  bool WholeNumbers = false;
  Ref<RectTransform> FillRect;

  template <class V>
  void Fields(V& v) {
    v("minValue", MinValue);
    v("maxValue", MaxValue);
    v("wholeNumbers", WholeNumbers);
    v("value", CurrentValue);
    v("fillRect", FillRect);
  }

  float Value() const { return CurrentValue; }
  void SetValue(float v);
  float NormalizedValue() const;
  void Awake() override { SetValue(CurrentValue); }

 private:
  float CurrentValue = 0.0f;
};

}  // namespace engine
