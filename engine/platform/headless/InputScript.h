#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Input.h"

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
    double time = 0.0;
    enum Kind { Down, Move, Up, KeyPress, Focus } kind = Down;
    int finger = 0;
    glm::vec2 position{0.0f};
    Key key = Key::None;
    bool focused = true;  // Focus: the new focus
  };

  // Refuses a malformed script with the line and the reason in `error`.
  static std::optional<InputScript> Parse(const std::string& text, const std::string& name, std::string& error);
  static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);

  // Queues the events due by `time` (call before stepping the frame that reaches it).
  void Feed(InputState& input, double time);
  bool Finished() const { return next >= events.size(); }

  std::vector<Event> events;

 private:
  size_t next = 0;
  bool keyPending = false;
  Key pendingKey = Key::None;
};

}  // namespace engine
