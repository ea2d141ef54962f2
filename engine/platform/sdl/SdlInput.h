#pragma once
// SDL's input events as the engine's input. Positions become screen pixels from the lower-left corner,
// the unit of Input and of screen canvases.
#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

#include "engine/platform/sdl/PicturePlacement.h"

union SDL_Event;

namespace engine {

class InputState;

class SdlInput {
 public:
  // Queues what one event means for the game: a finger of the screen becomes a touch; the left mouse
  // button is mouse button 0 and also a touch, so the game plays with a mouse; the right and middle
  // buttons are mouse buttons 1 and 2; every mouse move moves the pointer; keys the game knows go
  // down and up (repeats are not new presses). Mouse events that SDL makes up from touches, and
  // touches it makes up from the mouse, are dropped: each press counts once.
  //
  // Touches are numbered from 0 upwards, the lowest number not held, so the first finger down is 0.
  // `windowSize` is the window in screen coordinates (mouse positions), `pixelSize` its drawable size
  // (the screen the game sees). Answers whether the event was input.
  bool Feed(const SDL_Event& event, InputState& input, glm::ivec2 windowSize, glm::ivec2 pixelSize);
  // The same when the game's picture is only part of the window (`picture`, in drawable pixels):
  // positions are the picture's own, a finger or button that goes down outside it is no press of the
  // game's, and one held that strays outside stays at the picture's edge.
  bool Feed(const SDL_Event& event, InputState& input, glm::ivec2 windowSize, glm::ivec2 pixelSize,
            const PicturePlacement& picture);
  // Lets go of every finger and button (the window lost focus): nothing stays held.
  void ReleaseAll(InputState& input);

 private:
  struct Finger {
    std::int64_t Device = 0;
    std::int64_t SdlId = 0;
    int Id = 0;
  };
  int FreeId() const;
  std::vector<Finger> Fingers;
  int MouseTouch = -1;  // the touch number of the held left button, or -1
};

}  // namespace engine
