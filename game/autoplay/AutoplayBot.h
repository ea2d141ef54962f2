#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <random>
#include <string_view>

namespace engine {
class InputState;
class Transform;
}  // namespace engine

namespace quorvel {

// The players made of code: `Expert` plays as well as a simple rule allows, `Casual` is a model of a
// new phone player, `Idle` only presses the buttons between levels and never draws.
enum class BotProfile { Expert, Casual, Idle };

// "expert", "casual" or "idle"; none for any other text.
std::optional<BotProfile> ParseBotProfile(std::string_view name);
std::string_view BotProfileName(BotProfile profile);

// A player made of code that uses the real input path only: it looks at the screen (which buttons
// are up, what the energy gauge says) and queues the touches a finger would make — the play button,
// a card, strokes on the spawn area, the claim button, upgrades the cards show as affordable.
//
// The base class holds the finger and the screens every profile goes through the same way (a result
// screen is looked at, then claimed; between levels the play button is pressed once the profile has
// bought what it wants); each profile decides how it fights and what it buys.
class AutoplayBot {
 public:
  struct Options {
    std::uint64_t Seed = 1;
    bool Upgrades = true;
  };
  static std::unique_ptr<AutoplayBot> Make(BotProfile profile, Options options);
  virtual ~AutoplayBot() = default;

  // Queues this frame's touches; call once before each Engine::Step.
  void Tick(engine::InputState& input);

 protected:
  explicit AutoplayBot(Options options);

  // During a level, while the finger is up and no wait runs: may tap a card or start a stroke.
  virtual void Battle(engine::InputState& input) = 0;
  // Between levels with the upgrade panel up: may tap an upgrade card; answers whether it is busy
  // (it tapped, or it is still making up its mind), so the play button waits.
  virtual bool Upgrade(engine::InputState& input) = 0;
  // One frame of a stroke under way; answers false when the finger lifts in this frame.
  virtual bool ContinueStroke(engine::InputState& input) = 0;
  // A level has started or ended (the finger is up).
  virtual void LevelChanged() {}

  // Touches the centre of a user-interface element for one frame; false when it has no rectangle.
  bool Tap(engine::InputState& input, const engine::Transform* element);
  // Puts the finger down at a screen point and keeps it there until ContinueStroke answers false.
  void BeginStroke(engine::InputState& input, glm::vec2 screenPoint);
  void MoveFinger(engine::InputState& input, glm::vec2 screenPoint);
  glm::vec2 FingerAt() const { return FingerPosition; }
  // Frames to let pass with the finger up before the next decision.
  void Wait(int frames) { WaitFrames = frames; }
  // Frames ticked so far: the bots' clock, in real time (1/60 s a frame), whatever the game's time
  // scale, since a player's hand does not slow with the game.
  std::int64_t Frame() const { return FrameCount; }

  Options Config;
  std::mt19937_64 Random;

 private:
  enum class Finger { Up, Tapping, Drawing };
  Finger FingerState = Finger::Up;
  glm::vec2 FingerPosition{0};
  std::int64_t FrameCount = 0;
  int WaitFrames = 0;
  int ResultFrames = 0;
  bool WasPlaying = false;
};

}  // namespace quorvel
