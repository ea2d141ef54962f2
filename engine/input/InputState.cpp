/*
 * Collects input events in a queue and, once per frame, turns them into what the game reads:
 * touches, pointer, held states and the presses and releases of that frame. The Queue methods only
 * append, so readers see no change until BeginFrame runs. BeginFrame first clears what lasted one
 * frame, then lets the tap see the queue, then applies the events in order and empties the queue.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Report.h"

namespace engine {

void InputState::QueueTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
  Queue.push_back({Event::TouchEvent, fingerId, phase, position});
}
void InputState::QueueMouseButton(int button, bool isDown) {
  Event e{Event::Button, button};
  e.Pressed = isDown;
  Queue.push_back(e);
}
void InputState::QueueMouseMove(glm::vec2 position) { Queue.push_back({Event::Move, 0, TouchPhase::Moved, position}); }
void InputState::QueueKey(Key key, bool isDown) {
  Event e{Event::KeyEvent};
  e.Code = key;
  e.Pressed = isDown;
  Queue.push_back(e);
}
void InputState::QueueReleaseAll() { Queue.push_back({Event::ReleaseAll}); }

bool InputState::BeganThisFrame(int fingerId) const {
  return std::find(BeganFingers.begin(), BeganFingers.end(), fingerId) != BeganFingers.end();
}

void InputState::RefuseFinger(int fingerId) {
  if (FingerRefused) return;
  FingerRefused = true;
  ReportLine() << "input: finger " << fingerId << " refused: " << MaxTouches
               << " fingers are down already, the most the game follows; later fingers past the most are refused "
                  "without a word";
}

// The edge flags are set only when Held changes, so a repeated press reports no second
// ButtonsDown. A press and a release queued for one frame set both flags and leave Held false.
void InputState::ApplyButton(int b, bool isDown) {
  if (b < 0 || b >= 3) return;
  if (isDown && !Held[b]) ButtonsDown[b] = true;
  if (!isDown && Held[b]) ButtonsUp[b] = true;
  Held[b] = isDown;
}

void InputState::BeginFrame() {
  // Fingers lifted last frame are gone; the others rest unless they move now.
  std::erase_if(ActiveTouches,
                [](const Touch& t) { return t.Phase == TouchPhase::Ended || t.Phase == TouchPhase::Canceled; });
  for (Touch& t : ActiveTouches) {
    t.Phase = TouchPhase::Stationary;
    t.DeltaPosition = glm::vec2(0.0f);
  }
  BeganFingers.clear();
  std::fill(std::begin(ButtonsDown), std::end(ButtonsDown), false);
  std::fill(std::begin(ButtonsUp), std::end(ButtonsUp), false);
  std::fill(std::begin(KeysDown), std::end(KeysDown), false);
  // Runs before the loop, on the queue itself, so the loop applies whatever the tap leaves there.
  if (Tap) Tap->TakeFrame(Queue);

  for (const Event& e : Queue) {
    switch (e.Type) {
      case Event::TouchEvent: {
        auto it = std::find_if(ActiveTouches.begin(), ActiveTouches.end(),
                               [&](const Touch& t) { return t.FingerId == e.Id; });
        if (e.Phase == TouchPhase::Began) {
          if (it == ActiveTouches.end()) {
            if (ActiveTouches.size() >= MaxTouches) {
              // Its later moves and its lift find no finger and are passed over too.
              RefuseFinger(e.Id);
              break;
            }
            ActiveTouches.push_back({e.Id, e.Position, glm::vec2(0.0f), TouchPhase::Began});
          } else {
            it->Position = e.Position;
            it->Phase = TouchPhase::Began;
          }
          if (!BeganThisFrame(e.Id)) BeganFingers.push_back(e.Id);
        } else if (it != ActiveTouches.end()) {
          // Uses the old Position, so it must come before the next line. Several moves in one
          // frame add up: x from 10 to 14 to 20 gives 4 + 6 = 10.
          it->DeltaPosition += e.Position - it->Position;
          it->Position = e.Position;
          // A finger that began in this frame keeps Began through later moves; a lift or cancel
          // overrides it.
          if (e.Phase == TouchPhase::Ended || e.Phase == TouchPhase::Canceled)
            it->Phase = e.Phase;
          else if (it->Phase != TouchPhase::Began)
            it->Phase = TouchPhase::Moved;
        }
        break;
      }
      case Event::Button:
        ApplyButton(e.Id, e.Pressed);
        break;
      case Event::Move:
        PointerAt = e.Position;
        break;
      case Event::KeyEvent: {
        const int k = static_cast<int>(e.Code);
        if (k <= 0 || k >= static_cast<int>(Key::Count)) break;
        // Keys still holds the earlier state here, so a repeated press sets no second KeysDown.
        if (e.Pressed && !Keys[k]) KeysDown[k] = true;
        Keys[k] = e.Pressed;
        break;
      }
      case Event::ReleaseAll:
        for (Touch& t : ActiveTouches) t.Phase = TouchPhase::Canceled;
        for (int b = 0; b < 3; ++b) ApplyButton(b, false);
        std::fill(std::begin(Keys), std::end(Keys), false);
        break;
    }
    // A lifted finger stays listed until the next BeginFrame, so its Ended event still matches
    // here and releases button 0.
    if (SimulateMouseWithTouches && e.Type == Event::TouchEvent && !ActiveTouches.empty() &&
        ActiveTouches.front().FingerId == e.Id) {
      // The first finger is the pointer, as on a phone.
      PointerAt = e.Position;
      ApplyButton(0, e.Phase == TouchPhase::Began || e.Phase == TouchPhase::Moved || e.Phase == TouchPhase::Stationary);
    }
  }
  Queue.clear();
}

}  // namespace engine
