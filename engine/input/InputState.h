#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen. Positions are screen pixels with the origin at the lower-left corner.
struct Touch {
  int FingerId = 0;
  glm::vec2 Position{0.0f};
  glm::vec2 DeltaPosition{0.0f};
  TouchPhase Phase = TouchPhase::Began;
};

enum class Key : uint8_t {
  None,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Escape,
  Space,
  Return,
  Backspace,
  Left,
  Right,
  Up,
  Down,
  Count
};

// What the platform (or a script, or the autoplay bot) feeds in. Events are queued at any time and
// take effect at the start of the next frame, in the order they were queued.
class InputTap;

class InputState {
 public:
  // One queued happening, as the frame takes it in.
  struct Event {
    enum Kind { TouchEvent, Button, Move, KeyEvent, ReleaseAll } Type;
    int Id = 0;
    TouchPhase Phase = TouchPhase::Began;
    glm::vec2 Position{0.0f};
    bool Pressed = false;
    Key Code = Key::None;
  };

  // Fingers followed at once; a finger that comes down while this many are down is refused (reported
  // once per run) and its moves and lift are passed over. Phones follow ten; twenty leaves room.
  static constexpr std::size_t MaxTouches = 20;

  void QueueTouch(int fingerId, TouchPhase phase, glm::vec2 position);
  void QueueMouseButton(int button, bool down);
  void QueueMouseMove(glm::vec2 position);
  void QueueKey(Key key, bool down);
  // Forgets every finger and button (focus lost: nothing stays held).
  void QueueReleaseAll();

  // Called by the engine at the start of a frame.
  void BeginFrame();

  const std::vector<Touch>& Touches() const { return ActiveTouches; }
  bool ButtonHeld(int b) const { return b >= 0 && b < 3 && Held[b]; }
  bool ButtonDown(int b) const { return b >= 0 && b < 3 && ButtonsDown[b]; }
  bool ButtonUp(int b) const { return b >= 0 && b < 3 && ButtonsUp[b]; }
  glm::vec2 Pointer() const { return PointerAt; }
  bool KeyHeld(Key k) const { return Keys[static_cast<int>(k)]; }
  bool KeyDown(Key k) const { return KeysDown[static_cast<int>(k)]; }
  // Whether the finger went down in this frame (also when it went up again in the same frame).
  bool BeganThisFrame(int fingerId) const;
  bool SimulateMouseWithTouches = true;
  // Whether the system mouse pointer shows (see Cursor); the platform applies it after each frame.
  bool CursorVisible = true;

  // Sees, and may replace, each frame's events before they take effect (replays); not owned; none
  // by default.
  InputTap* Tap = nullptr;

 private:
  void ApplyButton(int b, bool isDown);
  void RefuseFinger(int fingerId);

  std::vector<Event> Queue;
  std::vector<Touch> ActiveTouches;
  std::vector<int> BeganFingers;  // each finger once
  bool FingerRefused = false;
  bool Held[3] = {}, ButtonsDown[3] = {}, ButtonsUp[3] = {};
  glm::vec2 PointerAt{0.0f};
  bool Keys[static_cast<int>(Key::Count)] = {};
  bool KeysDown[static_cast<int>(Key::Count)] = {};
};

// What a replay puts between the platform and the frame: it is handed the events queued for the frame
// about to start, in order, and may read them (recording) or replace them (playing back).
class InputTap {
 public:
  virtual ~InputTap() = default;
  virtual void TakeFrame(std::vector<InputState::Event>& events) = 0;
};

}  // namespace engine
