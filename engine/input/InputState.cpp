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
  e.down = isDown;
  Queue.push_back(e);
}
void InputState::QueueMouseMove(glm::vec2 position) { Queue.push_back({Event::Move, 0, TouchPhase::Moved, position}); }
void InputState::QueueKey(Key key, bool isDown) {
  Event e{Event::KeyEvent};
  e.key = key;
  e.down = isDown;
  Queue.push_back(e);
}
void InputState::QueueReleaseAll() { Queue.push_back({Event::ReleaseAll}); }

bool InputState::BeganThisFrame(int fingerId) const {
  return std::find(began.begin(), began.end(), fingerId) != began.end();
}

void InputState::RefuseFinger(int fingerId) {
  if (FingerRefused) return;
  FingerRefused = true;
  ReportLine() << "input: finger " << fingerId << " refused: " << MaxTouches
               << " fingers are down already, the most the game follows; later fingers past the most are refused "
                  "without a word";
}

void InputState::ApplyButton(int b, bool isDown) {
  if (b < 0 || b >= 3) return;
  if (isDown && !Held[b]) down[b] = true;
  if (!isDown && Held[b]) up[b] = true;
  Held[b] = isDown;
}

void InputState::BeginFrame() {
  // Fingers lifted last frame are gone; the others rest unless they move now.
  std::erase_if(touches,
                [](const Touch& t) { return t.Phase == TouchPhase::Ended || t.Phase == TouchPhase::Canceled; });
  for (Touch& t : touches) {
    t.Phase = TouchPhase::Stationary;
    t.DeltaPosition = glm::vec2(0.0f);
  }
  began.clear();
  std::fill(std::begin(down), std::end(down), false);
  std::fill(std::begin(up), std::end(up), false);
  std::fill(std::begin(KeysDown), std::end(KeysDown), false);
  if (Tap) Tap->TakeFrame(Queue);

  for (const Event& e : Queue) {
    switch (e.kind) {
      case Event::TouchEvent: {
        auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.FingerId == e.Id; });
        if (e.Phase == TouchPhase::Began) {
          if (it == touches.end()) {
            if (touches.size() >= MaxTouches) {
              // Its later moves and its lift find no finger and are passed over too.
              RefuseFinger(e.Id);
              break;
            }
            touches.push_back({e.Id, e.Position, glm::vec2(0.0f), TouchPhase::Began});
          } else {
            it->Position = e.Position;
            it->Phase = TouchPhase::Began;
          }
          if (!BeganThisFrame(e.Id)) began.push_back(e.Id);
        } else if (it != touches.end()) {
          it->DeltaPosition += e.Position - it->Position;
          it->Position = e.Position;
          if (e.Phase == TouchPhase::Ended || e.Phase == TouchPhase::Canceled)
            it->Phase = e.Phase;
          else if (it->Phase != TouchPhase::Began)
            it->Phase = TouchPhase::Moved;
        }
        break;
      }
      case Event::Button:
        ApplyButton(e.Id, e.down);
        break;
      case Event::Move:
        pointer = e.Position;
        break;
      case Event::KeyEvent: {
        const int k = static_cast<int>(e.key);
        if (k <= 0 || k >= static_cast<int>(Key::Count)) break;
        if (e.down && !Keys[k]) KeysDown[k] = true;
        Keys[k] = e.down;
        break;
      }
      case Event::ReleaseAll:
        for (Touch& t : touches) t.Phase = TouchPhase::Canceled;
        for (int b = 0; b < 3; ++b) ApplyButton(b, false);
        std::fill(std::begin(Keys), std::end(Keys), false);
        break;
    }
    if (SimulateMouseWithTouches && e.kind == Event::TouchEvent && !touches.empty() &&
        touches.front().FingerId == e.Id) {
      // The first finger is the pointer, as on a phone.
      pointer = e.Position;
      ApplyButton(0, e.Phase == TouchPhase::Began || e.Phase == TouchPhase::Moved || e.Phase == TouchPhase::Stationary);
    }
  }
  Queue.clear();
}

}  // namespace engine
