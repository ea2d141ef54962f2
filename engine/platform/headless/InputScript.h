#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/InputState.h"

namespace engine {

// Scripted input for headless runs: one event per line, at a game-clock time in seconds.
//
//   # comments and blank lines are skipped
//   0.50 down 0 270 480     finger 0 goes down at (270, 480) (screen pixels, origin lower-left)
//   0.60 move 0 280 500
//   0.70 up 0 280 500
//   1.00 key G              a key pressed and released
//   2.00 focus off          the game goes to the background (Application::SetFocused(false)) ...
//   3.00 focus on           ... and comes back; the platform's own pausing is not involved
//
// Events are queued into the input of the first frame whose clock reaches their time.
class InputScript {
 public:
  struct Event {
    double Time = 0.0;
    enum Kind { Down, Move, Up, KeyPress, Focus } Type = Down;
    int Finger = 0;
    glm::vec2 Position{0.0f};
    Key Code = Key::None;
    bool Focused = true;  // Focus: the new focus
  };

  // A script of a million events is about 30 MB; anything larger is refused unread.
  static constexpr std::size_t MaxBytes = 32u << 20;

  // Refuses a malformed script with the line and the reason in `error`.
  static std::optional<InputScript> Parse(const std::string& text, const std::string& name, std::string& error);
  // Reads a regular file of at most MAX_BYTES; a directory, a FIFO, a device or a larger file is
  // refused with the reason in `error`, never read.
  static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);

  // Queues the events due by `time` (call before stepping the frame that reaches it).
  void Feed(InputState& input, double time);
  bool Finished() const { return Next >= Events.size(); }

  std::vector<Event> Events;

 private:
  size_t Next = 0;
  // Keys pressed in the last fed frame, released at the next Feed: a press lasts one frame.
  std::vector<Key> PressedKeys;
};

}  // namespace engine
