#pragma once
#include "engine/core/ActionEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace engine {

// The tints a button lays over everything it holds (its own graphics and every graphic below it),
// one per state. The defaults darken a pressed button and grey out, half see-through, one that
// refuses input.
struct ButtonColors {
  Color NormalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color PressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  template <class V>
  void Fields(V& v) {
    v("normalColor", NormalColor);
    v("pressedColor", PressedColor);
    v("disabledColor", DisabledColor);
  }
};

// A control that is pressed and clicked. A click is a finger that goes down on the button and comes
// up still over it; the click event then runs its bound calls and its listeners. A button that
// refuses input (not interactable, or under a canvas group that is not) is drawn disabled, is never
// pressed, and a tap on it is a refused click: the event system reports it, and onClick stays quiet.
class Button : public Behaviour {
 public:
  ActionEvent OnClick;
  bool Interactable = true;
  ButtonColors Colors;

  template <class V>
  void Fields(V& v) {
    v("onClick", OnClick);
    v("interactable", Interactable);
    v("colors", Colors);
  }

  bool IsInteractable() const { return Interactable; }
  void SetInteractable(bool value) { Interactable = value; }
  // Interactable, and no canvas group above it refuses interaction.
  bool AcceptsInput() const;
  // True while a finger that went down on it is held (the renderer shows it pressed).
  bool IsPressed() const { return Pressed; }
  // The tint of its state: disabled while it refuses input, else pressed while held, else normal.
  Color StateColor() const;
  // What a tap on it does; the event system calls it. Accepting input: onClick runs, then the event
  // system's ButtonClicked. Refusing: only the event system's ButtonRefused.
  void Click();

 private:
  friend class EventSystem;
  bool Pressed = false;
};

}  // namespace engine
