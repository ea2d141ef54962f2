// The user-interface components: graphics, buttons, sliders, canvases and the event system.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {

// ---------------------------------------------------------------- Graphic

Canvas* Graphic::GetCanvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }

// Nested groups multiply: 0.5 under 0.5 gives 0.25. A disabled group is skipped, as if it were
// fully opaque.
float Graphic::GroupAlpha() const {
  float a = 1.0f;
  for (const GameObject* g = gameObject(); g; g = g->Parent())
    for (CanvasGroup* group : g->GetComponents<CanvasGroup>())
      if (group->enabled()) a *= group->alpha;
  return a;
}

bool Graphic::Hits(glm::vec2 screenPoint) const {
  if (!raycastTarget || !IsActiveAndEnabled()) return false;
  for (const GameObject* g = gameObject(); g; g = g->Parent())
    for (CanvasGroup* group : g->GetComponents<CanvasGroup>())
      if (group->enabled() && !group->blocksRaycasts) return false;
  const auto* rect = dynamic_cast<const RectTransform*>(&transform());
  if (!rect) return false;
  const glm::mat4& m = rect->LocalToWorldMatrix();
  if (std::abs(glm::determinant(glm::mat3(m))) < 1e-12f) return false;  // scaled to nothing
  // The point is taken into the rectangle's own space, so a rotated or scaled graphic needs only a
  // plain range test.
  const glm::vec3 local = rect->InverseTransformPoint(glm::vec3(screenPoint, 0.0f));
  const glm::vec4 r = rect->LocalRect();
  return local.x >= r.x && local.x <= r.x + r.z && local.y >= r.y && local.y <= r.y + r.w;
}

// ---------------------------------------------------------------- Image, Slider

void Image::SetFillAmount(float amount) { fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void Slider::SetValue(float v) {
  // NaN would pass through the clamp, since its comparisons are all false.
  if (std::isnan(v)) v = minValue;
  if (wholeNumbers) v = std::round(v);
  // Clamping comes after rounding, so the limits win: with a maximum of 2.5, an input of 2.5
  // rounds to 3 and ends at 2.5.
  value = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (RectTransform* fill = fillRect.Get()) {
    fill->anchorMax.x = NormalizedValue();
    fill->LayoutChanged();
  }
}

float Slider::NormalizedValue() const {
  // An empty range would divide by zero; it reads as an empty bar. A reversed range still works:
  // from 10 to 0, a value of 2 gives -8 / -10 = 0.8.
  if (maxValue == minValue) return 0.0f;
  return (value - minValue) / (maxValue - minValue);
}

// ---------------------------------------------------------------- Button

bool Button::AcceptsInput() const {
  if (!interactable || !IsActiveAndEnabled()) return false;
  for (const GameObject* g = gameObject(); g; g = g->Parent())
    for (CanvasGroup* group : g->GetComponents<CanvasGroup>())
      if (group->enabled() && !group->interactable) return false;
  return true;
}

// Input is asked about afresh on each call, so a button disabled while a finger holds it turns to
// the disabled tint at once, even with pressed still set.
Color Button::StateColor() const {
  if (!AcceptsInput()) return colors.disabledColor;
  return pressed ? colors.pressedColor : colors.normalColor;
}

void Button::Click() {
  EventSystem* events = World::Current().FindService<EventSystem>();
  if (!AcceptsInput()) {
    if (events) events->ButtonRefused.Invoke(*this);
    return;
  }
  // A click may destroy the button's object: it stays until the end of the frame, but ask all the same.
  const Ref<Button> self(this);
  // The button's own calls run before the shared listeners. Those calls may take the button away,
  // so self is tested again before it is handed on.
  onClick.Invoke();
  if (events && self) events->ButtonClicked.Invoke(*this);
}

// ---------------------------------------------------------------- Canvas

void Canvas::OnEnable() { World::Current().Service<EventSystem>().AddCanvas(*this); }
// The event system keeps raw pointers to its canvases, so a canvas has to leave the list here.
// There may be no event system to leave, hence the test.
void Canvas::OnDisable() {
  if (EventSystem* es = World::Current().FindService<EventSystem>()) es->RemoveCanvas(*this);
}

float Canvas::ScaleFor(int width, int height) const {
  // The floors of 1 keep a zero size from causing a division by zero or a logarithm of 0.
  const float byWidth = static_cast<float>(std::max(width, 1)) / std::max(referenceResolution.x, 1.0f);
  const float byHeight = static_cast<float>(std::max(height, 1)) / std::max(referenceResolution.y, 1.0f);
  // A 1080x2400 screen against 1080x1920 gives 1 and 1.25; the smaller, 1, keeps the whole
  // reference rectangle visible.
  if (screenMatchMode == ScreenMatchMode::Expand) return std::min(byWidth, byHeight);
  const float logW = std::log2(byWidth), logH = std::log2(byHeight);
  return std::exp2(logW + (logH - logW) * std::clamp(matchWidthOrHeight, 0.0f, 1.0f));
}

void Canvas::FitToScreen(int width, int height) {
  if (renderMode != RenderMode::ScreenSpaceOverlay) return;
  auto* root = dynamic_cast<RectTransform*>(&transform());
  if (!root || (width == fittedWidth && height == fittedHeight)) return;
  scale = ScaleFor(width, height);
  root->pivot = {0.5f, 0.5f};
  // Size times scale is the screen again: 540x1200 at scale 0.5 makes a canvas of 1080x2400 units.
  // With the pivot centred, the position below is the middle of the screen.
  root->sizeDelta = {width / scale, height / scale};
  root->SetLocalScale({scale, scale, 1.0f});
  root->SetLocalPosition({width * 0.5f, height * 0.5f, 0.0f});
  fittedWidth = width;
  fittedHeight = height;
}

// ---------------------------------------------------------------- EventSystem

void EventSystem::AddCanvas(Canvas& c) {
  if (std::find(canvases.begin(), canvases.end(), &c) == canvases.end()) canvases.push_back(&c);
}

void EventSystem::RemoveCanvas(Canvas& c) { std::erase(canvases, &c); }

namespace {

// Visits parents before children and overwrites top at each hit, so the last graphic in tree order
// wins. An inactive object ends the walk for its whole branch.
void CollectHits(const GameObject& g, glm::vec2 p, Graphic*& top) {
  if (!g.activeInHierarchy()) return;
  for (const auto& c : g.Components())
    if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && graphic->Hits(p)) top = graphic;
  for (size_t i = 0; i < g.ChildCount(); ++i) CollectHits(*g.Child(i), p, top);
}

}  // namespace

Graphic* EventSystem::RaycastTop(glm::vec2 p) const {
  // Later canvases by sorting order draw on top; within a canvas, later objects draw on top. A few
  // canvases, sorted in place (keeping their order where the sorting orders tie) in a list kept
  // between calls: this runs for every touch of every frame.
  std::vector<Canvas*>& order = raycastOrder;
  order.clear();
  for (Canvas* c : canvases) {
    if (c->renderMode != Canvas::RenderMode::ScreenSpaceOverlay || !c->IsActiveAndEnabled()) continue;
    // Insertion from the back, past strictly greater orders only: canvases with orders 0, 5, 0 end
    // up as first, third, second.
    auto at = order.end();
    while (at != order.begin() && (*(at - 1))->sortingOrder > c->sortingOrder) --at;
    order.insert(at, c);
  }
  // Walks from the topmost canvas down; the first one with a hit settles it, and lower canvases
  // are not searched.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Graphic* top = nullptr;
    CollectHits(*(*it)->gameObject(), p, top);
    if (top) return top;
  }
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  EventSystem* es = World::Current().FindService<EventSystem>();
  if (!es) return false;
  glm::vec2 p = World::Current().GetInput().Pointer();
  // A negative id keeps the mouse position; a finger that is not among the current touches is over
  // nothing.
  if (pointerId >= 0) {
    bool found = false;
    for (const Touch& t : World::Current().GetInput().Touches())
      if (t.fingerId == pointerId) {
        p = t.position;
        found = true;
      }
    if (!found) return false;
  }
  return es->RaycastTop(p) != nullptr;
}

void EventSystem::BeforeUpdate(World& e) {
  // Fitting comes first, so that the hit tests below see rectangles that match the current screen
  // size.
  for (Canvas* c : canvases) c->FitToScreen(Screen::Width(), Screen::Height());
  const InputState& in = e.GetInput();
  for (const Touch& t : in.Touches()) {
    if (!in.BeganThisFrame(t.fingerId)) continue;
    Graphic* top = RaycastTop(t.position);
    Button* b = top ? top->gameObject()->GetComponentInParent<Button>() : nullptr;
    // Finger ids can come round again; an old press left under this id would otherwise be found
    // first when the finger lifts.
    std::erase_if(presses, [&](const Press& p) { return p.fingerId == t.fingerId; });
    // A button that refuses input is held too, never shown pressed: its tap is a refused click.
    if (b) {
      presses.push_back({t.fingerId, Ref<Button>(b)});
      b->pressed = b->AcceptsInput();
    }
  }
  // A second pass over the same touches, so a finger that begins and ends within one frame is
  // pressed above and still clicked here.
  for (const Touch& t : in.Touches()) {
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) continue;
    auto it = std::find_if(presses.begin(), presses.end(), [&](const Press& p) { return p.fingerId == t.fingerId; });
    if (it == presses.end()) continue;
    // Copied out because erasing the entry invalidates the iterator. The entry is gone before
    // Click runs, so each press gives at most one click.
    Ref<Button> pressed = it->button;
    presses.erase(it);
    Button* b = pressed.Get();
    // The button may have gone while the finger was down.
    if (!b) continue;
    b->pressed = false;
    // A cancelled touch releases the button without clicking it.
    if (t.phase != TouchPhase::Ended) continue;
    Graphic* top = RaycastTop(t.position);
    // Buttons are compared, not graphics, so a finger may slide from a button's label to its
    // background and still click.
    if (top && top->gameObject()->GetComponentInParent<Button>() == b) b->Click();
  }
}

}  // namespace engine
