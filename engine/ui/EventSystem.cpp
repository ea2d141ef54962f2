#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

void EventSystem::AddCanvas(Canvas& c) {
  if (std::find(canvases.begin(), canvases.end(), &c) == canvases.end()) canvases.push_back(&c);
}

void EventSystem::RemoveCanvas(Canvas& c) { std::erase(canvases, &c); }

namespace {

using GraphicTypes = std::vector<std::pair<const std::type_info*, bool>>;

// The component as a graphic, or null. A HUD holds hundreds of components of a dozen types, and
// the hit test meets every one of them for every touch: whether a type is a graphic is asked of
// the runtime once per type rather than once per component.
Graphic* AsGraphic(Component& c, GraphicTypes& known) {
  const std::type_info& type = typeid(c);
  for (const auto& [seen, isGraphic] : known)
    if (*seen == type) return isGraphic ? static_cast<Graphic*>(&c) : nullptr;
  Graphic* graphic = dynamic_cast<Graphic*>(&c);
  known.emplace_back(&type, graphic != nullptr);
  return graphic;
}

void CollectHits(const GameObject& g, glm::vec2 p, Graphic*& top, GraphicTypes& known) {
  if (!g.activeInHierarchy()) return;
  for (const auto& c : g.Components())
    if (Graphic* graphic = AsGraphic(*c, known); graphic && graphic->Hits(p)) top = graphic;
  for (size_t i = 0; i < g.ChildCount(); ++i) CollectHits(*g.Child(i), p, top, known);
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
    auto at = order.end();
    while (at != order.begin() && (*(at - 1))->sortingOrder > c->sortingOrder) --at;
    order.insert(at, c);
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Graphic* top = nullptr;
    CollectHits(*(*it)->gameObject(), p, top, graphicTypes);
    if (top) return top;
  }
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  EventSystem* es = World::Current().FindService<EventSystem>();
  if (!es) return false;
  glm::vec2 p = World::Current().GetInput().Pointer();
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
  for (Canvas* c : canvases) c->FitToScreen(Screen::Width(), Screen::Height());
  const InputState& in = e.GetInput();
  for (const Touch& t : in.Touches()) {
    if (!in.BeganThisFrame(t.fingerId)) continue;
    Graphic* top = RaycastTop(t.position);
    Button* b = top ? top->gameObject()->GetComponentInParent<Button>() : nullptr;
    std::erase_if(presses, [&](const Press& p) { return p.fingerId == t.fingerId; });
    // A button that refuses input is held too, never shown pressed: its tap is a refused click.
    if (b) {
      presses.push_back({t.fingerId, Ref<Button>(b)});
      b->pressed = b->AcceptsInput();
    }
  }
  for (const Touch& t : in.Touches()) {
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) continue;
    auto it = std::find_if(presses.begin(), presses.end(), [&](const Press& p) { return p.fingerId == t.fingerId; });
    if (it == presses.end()) continue;
    Ref<Button> pressed = it->button;
    presses.erase(it);
    Button* b = pressed.Get();
    if (!b) continue;
    b->pressed = false;
    if (t.phase != TouchPhase::Ended) continue;
    Graphic* top = RaycastTop(t.position);
    if (top && top->gameObject()->GetComponentInParent<Button>() == b) b->Click();
  }
}

}  // namespace engine
