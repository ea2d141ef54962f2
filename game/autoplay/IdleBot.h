#pragma once
#include "game/autoplay/AutoplayBot.h"

namespace quorvel {

// A player who starts every level and claims every result but never draws a unit or buys an
// upgrade: what the computer's side does alone.
class IdleBot : public AutoplayBot {
 public:
  explicit IdleBot(Options options) : AutoplayBot(options) {}

 protected:
  void Battle(engine::InputState&) override {}
  bool Upgrade(engine::InputState&) override { return false; }
  bool ContinueStroke(engine::InputState&) override { return false; }
};

}  // namespace quorvel
