#pragma once
#include "engine/core/ActionEvent.h"
#include "engine/core/Behaviour.h"

namespace engine {

// A control that is pressed and clicked. A click is a finger that goes down on the button and comes
// up still over it; the click event then runs its bound calls and its listeners.
class Button : public Behaviour {
 public:
  ActionEvent onClick;
  bool interactable = true;

  template <class V>
  void Fields(V& v) {
    v("onClick", onClick);
    v("interactable", interactable);
  }

  bool IsInteractable() const { return interactable; }
  void SetInteractable(bool value) { interactable = value; }
  // Interactable, and no canvas group above it refuses interaction.
  bool AcceptsInput() const;
  // True while a finger that went down on it is held (the renderer shows it pressed).
  bool IsPressed() const { return pressed; }
  // What a click does; the event system calls it.
  void Click();

 private:
  friend class EventSystem;
  bool pressed = false;
};

}  // namespace engine
