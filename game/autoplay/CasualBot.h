#pragma once
#include <array>
#include <glm/vec3.hpp>

#include "game/autoplay/AutoplayBot.h"
#include "game/core/GameTypes.h"

namespace quorvel {

// A model of a new phone player. It was written down before the game's tuning and is never changed
// to reach a tuning target: the game's data is tuned against it, as against a person.
// - It notices a need 0.5 to 1.5 s after the need arises: no card chosen, energy enough for one
//   more unit, an upgrade card that shows it is affordable.
// - It draws at most one stroke every 1.5 s; a stroke lasts 0.3 to 0.8 s and sweeps a few units
//   across the field just in front of the bomb, on its own side.
// - Every touch lands up to 2 world units away from the point it aimed at.
// - Before each stroke it picks a card: the sensible one three times in four (gunners while the
//   computer shows more fighters than gunners, fighters otherwise), any of the cards otherwise.
// - Between levels it buys an upgrade only when a card shows one is affordable, the type it drew
//   most first, one card at a time, and plays on when no card shows one.
// Its clock is real time (frames of 1/60 s), not the game's scaled time.
class CasualBot : public AutoplayBot {
 public:
  explicit CasualBot(Options options) : AutoplayBot(options) {}

  static constexpr int FramesPerSecond = 60;
  static constexpr int ReactionMinFrames = FramesPerSecond / 2;      // 0.5 s
  static constexpr int ReactionMaxFrames = FramesPerSecond * 3 / 2;  // 1.5 s
  static constexpr int StrokeGapFrames = FramesPerSecond * 3 / 2;    // 1.5 s between stroke starts
  static constexpr int StrokeMinFrames = FramesPerSecond * 3 / 10;   // 0.3 s
  static constexpr int StrokeMaxFrames = FramesPerSecond * 8 / 10;   // 0.8 s
  static constexpr float TouchError = 2.0f;                          // world units, at most
  static constexpr int SensibleCardInFour = 3;                       // picks the sensible card 3 times in 4

 protected:
  void Battle(engine::InputState& input) override;
  bool Upgrade(engine::InputState& input) override;
  bool ContinueStroke(engine::InputState& input) override;
  void LevelChanged() override;

 private:
  enum class Need { None, Card, Draw, Upgrade };
  // Notices a need now and acts on it after a reaction time.
  void Notice(Need need);
  bool TapCard(engine::InputState& input, UnitType type);
  void StartStroke(engine::InputState& input);
  // The touch of a point aimed at: up to TOUCH_ERROR away, on the screen.
  std::optional<glm::vec2> Touch(glm::vec3 aim);
  UnitType SensibleCard() const;
  UnitType FavouriteType() const;

  Need Pending = Need::None;
  std::int64_t ActAt = 0;
  bool StrokePlanned = false;  // the card for the next stroke is picked
  UnitType CardWanted = UnitType::FIGHTER;
  std::optional<UnitType> UpgradeWanted;
  std::int64_t LastStrokeAt = -StrokeGapFrames;
  // The stroke under way: from `strokeFrom` along `strokeAlong` over `strokeFrames` frames.
  glm::vec3 StrokeFrom{0};
  glm::vec3 StrokeAlong{0};
  int StrokeFrames = 0;
  int StrokeFrame = 0;
  std::array<int, 4> StrokesWith{};  // strokes drawn with each unit type's card, over the whole run
};

}  // namespace quorvel
