/*
 * Keeps a canvas on the event system's list while it is enabled, and lays a screen canvas over the
 * whole screen. FitToScreen takes its scale from ScaleFor and writes it to the root transform. The
 * fitted size is remembered, so a later change to the scale settings shows only once the screen
 * size changes.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::OnEnable() { World::Current().Service<EventSystem>().AddCanvas(*this); }
void Canvas::OnDisable() {
  if (EventSystem* es = World::Current().FindService<EventSystem>()) es->RemoveCanvas(*this);
}

float Canvas::ScaleFor(int width, int height) const {
  const float byWidth = static_cast<float>(std::max(width, 1)) / std::max(ReferenceResolution.x, 1.0f);
  const float byHeight = static_cast<float>(std::max(height, 1)) / std::max(ReferenceResolution.y, 1.0f);
  if (MatchMode == ScreenMatchMode::Expand) return std::min(byWidth, byHeight);
  const float logW = std::log2(byWidth), logH = std::log2(byHeight);
  // At 0.5, factors of 1 and 4 blend to 2, their geometric mean.
  return std::exp2(logW + (logH - logW) * std::clamp(MatchWidthOrHeight, 0.0f, 1.0f));
}

void Canvas::FitToScreen(int width, int height) {
  if (Mode != RenderMode::ScreenSpaceOverlay || (width == FittedWidth && height == FittedHeight)) return;
  auto* root = dynamic_cast<RectTransform*>(&transform());
  if (!root) return;
  Scale = ScaleFor(width, height);
  root->Pivot = {0.5f, 0.5f};
  root->SizeDelta = {width / Scale, height / Scale};
  root->SetLocalScale({Scale, Scale, 1.0f});
  root->SetLocalPosition({width * 0.5f, height * 0.5f, 0.0f});
  FittedWidth = width;
  FittedHeight = height;
}

}  // namespace engine
