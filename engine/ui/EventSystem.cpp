#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

void EventSystem::AddCanvas(Canvas& c) {
  if (std::find(Registered.begin(), Registered.end(), &c) == Registered.end()) Registered.push_back(&c);
}

void EventSystem::RemoveCanvas(Canvas& c) {
  std::erase(Registered, &c);
  std::erase_if(Gathered, [&](const CanvasGraphics& g) { return g.Owner == &c; });
}

namespace {

void CollectGraphics(const GameObject& g, std::vector<Graphic*>& out) {
  for (const auto& c : g.Components())
    if (auto* graphic = dynamic_cast<Graphic*>(c.get())) out.push_back(graphic);
  for (size_t i = 0; i < g.ChildCount(); ++i) CollectGraphics(*g.Child(i), out);
}

}  // namespace

const std::vector<Graphic*>& EventSystem::GraphicsOf(const Canvas& c) const {
  auto it = std::find_if(Gathered.begin(), Gathered.end(), [&](const CanvasGraphics& g) { return g.Owner == &c; });
  if (it == Gathered.end()) it = Gathered.insert(Gathered.end(), CanvasGraphics{&c, 0, false, {}});
  const GameObject& root = *c.gameObject();
  if (!it->Gathered || it->Stamp != root.StructureStamp()) {
    it->Graphics.clear();
    CollectGraphics(root, it->Graphics);
    it->Stamp = root.StructureStamp();
    it->Gathered = true;
  }
  return it->Graphics;
}

Graphic* EventSystem::RaycastTop(glm::vec2 p) const {
  // Later canvases by sorting order draw on top; within a canvas, later objects draw on top. A few
  // canvases, sorted in place (keeping their order where the sorting orders tie) in a list kept
  // between calls: this runs for every touch of every frame.
  std::vector<Canvas*>& order = RaycastOrder;
  order.clear();
  for (Canvas* c : Registered) {
    if (c->Mode != Canvas::RenderMode::ScreenSpaceOverlay || !c->IsActiveAndEnabled()) continue;
    auto at = order.end();
    while (at != order.begin() && (*(at - 1))->SortingOrder > c->SortingOrder) --at;
    order.insert(at, c);
  }
  // Within a canvas the last graphic hit in tree order is the one on top.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const std::vector<Graphic*>& graphics = GraphicsOf(**it);
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
      if ((*g)->Hits(p)) return *g;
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
  const int width = Screen::Width(), height = Screen::Height();
  for (Canvas* c : Registered) c->FitToScreen(width, height);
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
    Ref<Button> pressed = it->Pressed;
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
