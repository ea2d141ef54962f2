#pragma once
#include <glm/glm.hpp>

#include "engine/input/InputState.h"

namespace engine {

// The current engine's input for this frame, as game code reads it. A touch that began and ended
// within one frame is still seen in that frame (with phase Ended).
struct Input {
  static int TouchCount();
  static Touch GetTouch(int index);
  // Mouse buttons: 0 left (primary), 1 right, 2 middle. With SimulateMouseWithTouches (on by default,
  // as on a phone) the first touch also holds, presses and releases button 0 and moves the pointer.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static glm::vec2 MousePosition();
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool SimulateMouseWithTouches();
  static void SetSimulateMouseWithTouches(bool value);
};

// The system mouse pointer of the current engine. Hidden stays hidden until shown again, whatever
// becomes of the object that hid it; platforms without a pointer ignore it.
struct Cursor {
  static void SetVisible(bool visible);
  static bool Visible();
};

}  // namespace engine
