#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {

class Button;
class Canvas;
class Graphic;
class GameObject;

// Sends pointer input to the user interface, once per frame before Update: fits screen canvases to
// the screen, presses the button under a finger that goes down and clicks it when the finger comes up
// over it. Also answers whether a pointer is over the user interface, and tells listeners of every
// click and every refused tap, whichever button it was: one place for the feedback every button gives.
class EventSystem : public EngineSystem {
 public:
  // A button's click ran (after its own onClick).
  Event<Button&> ButtonClicked;
  // A finger tapped a button that refuses input; nothing else happened.
  Event<Button&> ButtonRefused;

  int Order() const override { return -100; }
  void BeforeUpdate(World&) override;

  // Whether the finger (or, for -1, the mouse pointer) is over a graphic that catches pointers.
  static bool IsPointerOverGameObject(int pointerId = -1);
  // The topmost graphic of the screen canvases at a screen point, or null.
  Graphic* RaycastTop(glm::vec2 screenPoint) const;

  void AddCanvas(Canvas& c);
  void RemoveCanvas(Canvas& c);
  const std::vector<Canvas*>& Canvases() const { return Registered; }

 private:
  struct Press {
    int FingerId;
    Ref<Button> Pressed;
  };
  // The graphics of a canvas's tree, depth first, parents before children, inactive ones too: the
  // tree of a HUD changes far less often than a finger is tested against it.
  struct CanvasGraphics {
    const Canvas* Owner = nullptr;
    uint64_t Stamp = 0;
    bool Gathered = false;
    std::vector<Graphic*> Graphics;
  };
  const std::vector<Graphic*>& GraphicsOf(const Canvas& c) const;

  std::vector<Canvas*> Registered;
  std::vector<Press> Presses;
  mutable std::vector<Canvas*> RaycastOrder;  // RaycastTop's working list
  mutable std::vector<CanvasGraphics> Gathered;
};

}  // namespace engine
