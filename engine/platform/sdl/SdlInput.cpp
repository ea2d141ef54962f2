/*
 * Turns SDL touch, mouse and keyboard events into entries queued on the engine's InputState.
 * Positions are scaled to drawable pixels, flipped to a lower-left origin and shifted by the
 * picture's offset. The finger list and the mouse's touch number share one range of ids and last
 * from press to release, so later moves and releases find the touch that the press began.
 */
#include "engine/platform/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "engine/input/InputState.h"

namespace engine {

namespace {

Key KeyOf(SDL_Keycode code) {
  // Relies on Key listing its letters, and on the next line its digits, in unbroken order: SDLK_c
  // gives Key::A + 2.
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
  switch (code) {
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
      return Key::Return;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    default:
      return Key::None;
  }
}

// Mouse button 0 left, 1 right, 2 middle; -1 for the others.
int ButtonOf(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

int SdlInput::FreeId() const {
  for (int id = 0;; ++id) {
    // The mouse's touch counts as taken too: with the mouse on 0 and a finger on 1 the answer is
    // 2, and once the mouse lets go it is 0 again.
    const bool taken =
        id == MouseTouch || std::any_of(Fingers.begin(), Fingers.end(), [&](const Finger& f) { return f.Id == id; });
    if (!taken) return id;
  }
}

bool SdlInput::Feed(const SDL_Event& event, InputState& input, glm::ivec2 windowSize, glm::ivec2 pixelSize) {
  PicturePlacement whole;
  // At least 1x1, so a drawable size of zero still leaves a picture to clamp positions to.
  whole.Size = glm::max(pixelSize, glm::ivec2(1));
  return Feed(event, input, windowSize, pixelSize, whole);
}

bool SdlInput::Feed(const SDL_Event& event, InputState& input, glm::ivec2 windowSize, glm::ivec2 pixelSize,
                    const PicturePlacement& picture) {
  const glm::vec2 pixels(pixelSize);
  // Drawable pixels per window unit: a 540x960 window drawn at 1080x1920 gives 2, so the mouse at
  // (100, 200) lands on (200, 1520) before the offset. The max keeps a zero window size from
  // dividing by zero.
  const glm::vec2 perPoint = pixels / glm::vec2(glm::max(windowSize, glm::ivec2(1)));
  const glm::vec2 offset(picture.Offset);
  auto fromWindow = [&](int x, int y) {
    return glm::vec2(static_cast<float>(x) * perPoint.x, pixels.y - static_cast<float>(y) * perPoint.y) - offset;
  };
  // A held finger or button that strays off the picture stays on its edge.
  auto onPicture = [&](glm::vec2 p) { return glm::clamp(p, glm::vec2(0.0f), glm::vec2(picture.Size)); };

  switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      if (f.touchId == SDL_MOUSE_TOUCHID) return false;
      // SDL gives finger positions as fractions of the window from its top-left corner, so they
      // scale by the drawable size alone.
      const glm::vec2 p = glm::vec2(f.x * pixels.x, (1.0f - f.y) * pixels.y) - offset;
      auto it = std::find_if(Fingers.begin(), Fingers.end(),
                             [&](const Finger& g) { return g.Device == f.touchId && g.SdlId == f.fingerId; });
      if (event.type == SDL_FINGERDOWN) {
        // Swallowed without being recorded, so this finger's later moves and release find no entry
        // and queue nothing.
        if (!picture.Contains(p)) return true;
        if (it == Fingers.end()) it = Fingers.insert(Fingers.end(), Finger{f.touchId, f.fingerId, FreeId()});
        input.QueueTouch(it->Id, TouchPhase::Began, p);
      } else if (it != Fingers.end()) {
        // Queued before the erase below, which ends the entry the id is read from.
        input.QueueTouch(it->Id, event.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, onPicture(p));
        if (event.type == SDL_FINGERUP) Fingers.erase(it);
      }
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return false;
      const int button = ButtonOf(event.button.button);
      if (button < 0) return false;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      glm::vec2 p = fromWindow(event.button.x, event.button.y);
      if (down && !picture.Contains(p)) return true;
      // A release is never dropped for lying outside, or the game would keep the button held.
      if (!down) p = onPicture(p);
      input.QueueMouseMove(p);
      input.QueueMouseButton(button, down);
      if (button == 0 && down && MouseTouch < 0) {
        MouseTouch = FreeId();
        input.QueueTouch(MouseTouch, TouchPhase::Began, p);
      } else if (button == 0 && !down && MouseTouch >= 0) {
        input.QueueTouch(MouseTouch, TouchPhase::Ended, p);
        MouseTouch = -1;
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
      const glm::vec2 p = fromWindow(event.motion.x, event.motion.y);
      // The pointer may leave the picture; only the touch is held to its edge.
      input.QueueMouseMove(p);
      if (MouseTouch >= 0) input.QueueTouch(MouseTouch, TouchPhase::Moved, onPicture(p));
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const Key key = KeyOf(event.key.keysym.sym);
      if (key == Key::None) return false;
      // A repeat is still answered as input, though nothing is queued for it.
      if (event.key.repeat == 0) input.QueueKey(key, event.type == SDL_KEYDOWN);
      return true;
    }
    default:
      return false;
  }
}

// With the entries gone, a finger still down from before is ignored until it is pressed anew.
void SdlInput::ReleaseAll(InputState& input) {
  Fingers.clear();
  MouseTouch = -1;
  input.QueueReleaseAll();
}

}  // namespace engine
