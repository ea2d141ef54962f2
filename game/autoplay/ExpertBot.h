#pragma once
#include "game/autoplay/AutoplayBot.h"

namespace quorvel {

// The simulator's first player: it picks a card every few seconds (mostly fighters, some gunners,
// few walls), draws short strokes a few units short of the bomb whenever the energy covers a unit,
// and buys every upgrade it can afford, in card order.
class ExpertBot : public AutoplayBot {
 public:
  explicit ExpertBot(Options options) : AutoplayBot(options) {}

 protected:
  void Battle(engine::InputState& input) override;
  bool Upgrade(engine::InputState& input) override;
  bool ContinueStroke(engine::InputState& input) override;

 private:
  bool ChooseCard(engine::InputState& input);
  bool StartStroke(engine::InputState& input);
  std::optional<glm::vec2> DrawPoint();

  int StrokeFrames = 0;
  int CardFrames = 0;
};

}  // namespace quorvel
