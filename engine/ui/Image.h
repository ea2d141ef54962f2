#pragma once
#include "engine/assets/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A picture, optionally filled only in part (bars, gauges, radial timers).
class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  Ref<Sprite> SourceSprite;
  Type ImageType = Type::Simple;
  FillMethod FillDirection = FillMethod::Horizontal;
  int FillOrigin =
      0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left
  bool FillClockwise = true;
  bool PreserveAspect = false;

  template <class V>
  void Fields(V& v) {
    Graphic::Fields(v);
    v("sprite", SourceSprite);
    // "type" names the component in content files, so the image's own kind is "imageType" there.
    v("imageType", ImageType);
    v("fillMethod", FillDirection);
    v("fillOrigin", FillOrigin);
    v("fillClockwise", FillClockwise);
    v("fillAmount", FillFraction);
    v("preserveAspect", PreserveAspect);
  }

  float FillAmount() const { return FillFraction; }
  // Clamped to 0..1; NaN counts as 0.
  void SetFillAmount(float amount);
  void SetSprite(Ref<Sprite> s) { SourceSprite = s; }

 private:
  float FillFraction = 1.0f;
};

template <>
struct EnumTraits<Image::Type> {
  static std::span<const EnumEntry> Entries() {
    static const EnumEntry e[] = {{"Simple", 0}, {"Filled", 1}};
    return e;
  }
};
template <>
struct EnumTraits<Image::FillMethod> {
  static std::span<const EnumEntry> Entries() {
    static const EnumEntry e[] = {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}};
    return e;
  }
};

}  // namespace engine
