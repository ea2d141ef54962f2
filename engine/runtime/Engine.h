#pragma once
#include <memory>

#include "engine/core/World.h"
#include "engine/time/RandomGenerator.h"

namespace engine {

class SequenceScheduler;

// The engine: the composition root. It makes the world every module reaches, owns the sequence
// scheduler and the random numbers, registers every module's types, and runs the frame loop. One
// engine is current at a time (tests make one per test); game code reaches it through the static
// facades (Time, Random, Input, SceneManager, ...).
class Engine : public World {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine() override;

  static Engine& Current();

  // One frame of `frameSeconds` real seconds, in the order documented in Behaviour.h.
  void Step(double frameSeconds) override;
  // Steps whole frames of `frameSeconds` until `seconds` of game time have passed.
  void StepSeconds(double seconds, double frameSeconds = 1.0 / 60.0);
  // Draws the scene as it stands (platforms with a screen), stepping nothing: no clock, input,
  // behaviours or sequences. A platform that holds its frames (a paused window) shows with it what
  // changed since the last frame, such as the paused veil.
  void Redraw() override;

  RandomGenerator& GetRandom() { return Random; }

 private:
  RandomGenerator Random;
  std::unique_ptr<SequenceScheduler> Scheduler;
};

}  // namespace engine
