#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <random>

namespace engine {
class InputState;
class Transform;
}  // namespace engine

namespace quorvel {

// A player made of code that uses the real input path only: it looks at the screen (which buttons
// are up, what the energy gauge says) and queues the touches a finger would make — the play button,
// a card, strokes on the spawn area, the claim button, upgrades it can afford.
class AutoplayBot {
 public:
  struct Options {
    std::uint64_t seed = 1;
    bool upgrades = true;
  };
  explicit AutoplayBot(Options options);

  // Queues this frame's touches; call before each Engine::Step.
  void Tick(engine::InputState& input);

 private:
  enum class Finger { Up, Tapping, Drawing };
  bool TapButtonOf(engine::InputState& input, const engine::Transform* button);
  bool ChooseCard(engine::InputState& input);
  bool StartStroke(engine::InputState& input);
  void ContinueStroke(engine::InputState& input);
  std::optional<glm::vec2> DrawPoint();

  Options options;
  std::mt19937_64 random;
  Finger finger = Finger::Up;
  glm::vec2 fingerAt{0};
  int strokeFrames = 0;
  int waitFrames = 0;
  int cardFrames = 0;
};

}  // namespace quorvel
