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
  std::vector<Canvas*>& order = RaycastOrder;
  order.clear();
  for (Canvas* c : canvases) {
    if (c->renderMode != Canvas::RenderMode::ScreenSpaceOverlay || !c->IsActiveAndEnabled()) continue;
    auto at = order.end();
    while (at != order.begin() && (*(at - 1))->SortingOrder > c->SortingOrder) --at;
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
      if (t.FingerId == pointerId) {
        p = t.Position;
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
    if (!in.BeganThisFrame(t.FingerId)) continue;
    Graphic* top = RaycastTop(t.Position);
    Button* b = top ? top->gameObject()->GetComponentInParent<Button>() : nullptr;
    std::erase_if(Presses, [&](const Press& p) { return p.FingerId == t.FingerId; });
    // A button that refuses input is held too, never shown pressed: its tap is a refused click.
    if (b) {
      Presses.push_back({t.FingerId, Ref<Button>(b)});
      b->Pressed = b->AcceptsInput();
    }
  }
  for (const Touch& t : in.Touches()) {
    if (t.Phase != TouchPhase::Ended && t.Phase != TouchPhase::Canceled) continue;
    auto it = std::find_if(Presses.begin(), Presses.end(), [&](const Press& p) { return p.FingerId == t.FingerId; });
    if (it == Presses.end()) continue;
    Ref<Button> pressed = it->button;
    Presses.erase(it);
    Button* b = pressed.Get();
    if (!b) continue;
    b->Pressed = false;
    if (t.Phase != TouchPhase::Ended) continue;
    Graphic* top = RaycastTop(t.Position);
    if (top && top->gameObject()->GetComponentInParent<Button>() == b) b->Click();
  }
}

}  // namespace engine
