#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine {

bool Button::AcceptsInput() const {
  if (!Interactable || !IsActiveAndEnabled()) return false;
  for (const GameObject* g = gameObject(); g; g = g->Parent())
    for (CanvasGroup* group : g->GetComponents<CanvasGroup>())
      if (group->enabled() && !group->Interactable) return false;
  return true;
}

Color Button::StateColor() const {
  if (!AcceptsInput()) return Colors.DisabledColor;
  return Pressed ? Colors.PressedColor : Colors.NormalColor;
}

void Button::Click() {
  EventSystem* events = World::Current().FindService<EventSystem>();
  if (!AcceptsInput()) {
    if (events) events->ButtonRefused.Invoke(*this);
    return;
  }
  // A click may destroy the button's object: it stays until the end of the frame, but ask all the same.
  const Ref<Button> self(this);
  OnClick.Invoke();
  if (events && self) events->ButtonClicked.Invoke(*this);
}

}  // namespace engine
