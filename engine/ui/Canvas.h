#pragma once
#include <glm/vec2.hpp>

#include "engine/assets/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class RectTransform;

// The root of a user interface. A screen canvas covers the screen: its rectangle is the screen seen
// at the reference resolution, scaled by one of two rules. `MatchWidthOrHeight` scales to match the
// width, the height, or between (`matchWidthOrHeight`), so a screen of another shape crops or pads the
// reference rectangle. `Expand` scales so that the whole reference rectangle fits, and the canvas
// grows along the side the screen has to spare: a layout made for 1080x1920 whose elements are
// anchored to the edges they belong to shows every element whole on a taller phone (more height in
// the middle) and on a tablet (more width at the sides). A world canvas is a rectangle in the 3D world
// (bars above units), placed and scaled by its own transform.
class Canvas : public Behaviour {
 public:
  enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

  RenderMode Mode = RenderMode::ScreenSpaceOverlay;
  int SortingOrder = 0;
  glm::vec2 ReferenceResolution{1080.0f, 1920.0f};
  ScreenMatchMode MatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float MatchWidthOrHeight = 0.5f;  // 0 match width, 1 match height
  Ref<Camera> WorldCamera;

  template <class V>
  void Fields(V& v) {
    v("renderMode", Mode);
    v("sortingOrder", SortingOrder);
    v("referenceResolution", ReferenceResolution);
    v("screenMatchMode", MatchMode);
    v("matchWidthOrHeight", MatchWidthOrHeight);
    v("worldCamera", WorldCamera);
  }

  // Screen pixels per canvas unit (screen canvases).
  float ScaleFactor() const { return Scale; }
  // Screen pixels per canvas unit that the scale rule gives a screen of this size.
  float ScaleFor(int width, int height) const;
  // Fits a screen canvas to the screen; the event system calls it every frame before input.
  void FitToScreen(int width, int height);

  void OnEnable() override;
  void OnDisable() override;

 private:
  float Scale = 1.0f;
  int FittedWidth = 0, FittedHeight = 0;
};

template <>
struct EnumTraits<Canvas::RenderMode> {
  static std::span<const EnumEntry> Entries() {
    static const EnumEntry e[] = {{"ScreenSpaceOverlay", 0}, {"WorldSpace", 1}};
    return e;
  }
};

template <>
struct EnumTraits<Canvas::ScreenMatchMode> {
  static std::span<const EnumEntry> Entries() {
    static const EnumEntry e[] = {{"MatchWidthOrHeight", 0}, {"Expand", 1}};
    return e;
  }
};

}  // namespace engine
