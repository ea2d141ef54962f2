#include "engine/input/InputState.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Report.h"

namespace engine {

void InputState::QueueTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
  queue.push_back({Event::TouchEvent, fingerId, phase, position});
}
void InputState::QueueMouseButton(int button, bool isDown) {
  Event e{Event::Button, button};
  e.down = isDown;
  queue.push_back(e);
}
void InputState::QueueMouseMove(glm::vec2 position) { queue.push_back({Event::Move, 0, TouchPhase::Moved, position}); }
void InputState::QueueKey(Key key, bool isDown) {
  Event e{Event::KeyEvent};
  e.key = key;
  e.down = isDown;
  queue.push_back(e);
}
void InputState::QueueReleaseAll() { queue.push_back({Event::ReleaseAll}); }

bool InputState::BeganThisFrame(int fingerId) const {
  return std::find(began.begin(), began.end(), fingerId) != began.end();
}

void InputState::RefuseFinger(int fingerId) {
  if (fingerRefused) return;
  fingerRefused = true;
  ReportLine() << "input: finger " << fingerId << " refused: " << MAX_TOUCHES
               << " fingers are down already, the most the game follows; later fingers past the most are refused "
                  "without a word";
}

void InputState::ApplyButton(int b, bool isDown) {
  if (b < 0 || b >= 3) return;
  if (isDown && !held[b]) down[b] = true;
  if (!isDown && held[b]) up[b] = true;
  held[b] = isDown;
}

void InputState::BeginFrame() {
  // Fingers lifted last frame are gone; the others rest unless they move now.
  std::erase_if(touches,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0.0f);
  }
  began.clear();
  std::fill(std::begin(down), std::end(down), false);
  std::fill(std::begin(up), std::end(up), false);
  std::fill(std::begin(keysDown), std::end(keysDown), false);
  if (tap) tap->TakeFrame(queue);

  for (const Event& e : queue) {
    switch (e.kind) {
      case Event::TouchEvent: {
        auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == e.id; });
        if (e.phase == TouchPhase::Began) {
          if (it == touches.end()) {
            if (touches.size() >= MAX_TOUCHES) {
              // Its later moves and its lift find no finger and are passed over too.
              RefuseFinger(e.id);
              break;
            }
            touches.push_back({e.id, e.position, glm::vec2(0.0f), TouchPhase::Began});
          } else {
            it->position = e.position;
            it->phase = TouchPhase::Began;
          }
          if (!BeganThisFrame(e.id)) began.push_back(e.id);
        } else if (it != touches.end()) {
          it->deltaPosition += e.position - it->position;
          it->position = e.position;
          if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)
            it->phase = e.phase;
          else if (it->phase != TouchPhase::Began)
            it->phase = TouchPhase::Moved;
        }
        break;
      }
      case Event::Button:
        ApplyButton(e.id, e.down);
        break;
      case Event::Move:
        pointer = e.position;
        break;
      case Event::KeyEvent: {
        const int k = static_cast<int>(e.key);
        if (k <= 0 || k >= static_cast<int>(Key::Count)) break;
        if (e.down && !keys[k]) keysDown[k] = true;
        keys[k] = e.down;
        break;
      }
      case Event::ReleaseAll:
        for (Touch& t : touches) t.phase = TouchPhase::Canceled;
        for (int b = 0; b < 3; ++b) ApplyButton(b, false);
        std::fill(std::begin(keys), std::end(keys), false);
        break;
    }
    if (simulateMouseWithTouches && e.kind == Event::TouchEvent && !touches.empty() &&
        touches.front().fingerId == e.id) {
      // The first finger is the pointer, as on a phone.
      pointer = e.position;
      ApplyButton(0, e.phase == TouchPhase::Began || e.phase == TouchPhase::Moved || e.phase == TouchPhase::Stationary);
    }
  }
  queue.clear();
}

}  // namespace engine
