/*
 * Builds the runtime on top of World, drives it one frame at a time and takes it down again. Step
 * moves a frame through a fixed series of phases, giving each to the systems, the behaviours or
 * the sequence scheduler, and makes this engine current meanwhile so that the static facades
 * resolve to it. Redraw borrows the render phase alone, and StepSeconds repeats Step against the
 * game clock.
 */
#include "engine/runtime/Engine.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneFileSource.h"
#include "engine/core/internal/SceneManagerState.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/sequence/SequenceScheduler.h"

namespace engine {

// Every world is an Engine: the runtime is the one module that derives from World.
Engine& Engine::Current() { return static_cast<Engine&>(World::Current()); }

Engine::Engine(EngineOptions opts) : World(opts), Random(opts.Seed) {
  Scheduler = std::make_unique<SequenceScheduler>();
  SetSequenceRunner(*Scheduler);
  RegisterEngineTypes();
  InstallSceneSource(Service<AssetDatabase>());
}

Engine::~Engine() {
  SwapCurrent(this);  // the game's quit handlers reach this engine through the facades
  App().Quitting.Invoke();
  ShutDownScenes();
  // Destroying a coroutine frame runs the destructors of its locals, so sequences end while the
  // systems are still there.
  Scheduler->Clear();
  ReleaseSystems();
  Scheduler.reset();
}

void Engine::Step(double frameSeconds) {
  World* outer = SwapCurrent(this);
  SetPhase(Phase::FrameStart);
  GetInput().BeginFrame();
  Clock& clock = GetClock();
  // Advanced before the phases that read it: a sequence that parked last frame now has an
  // IssuedFrame below FrameCount and can be resumed, while one that parks during this Update waits
  // for the next frame.
  clock.Advance(frameSeconds);
  Scenes().FrameStart();
  ForSystems([&](EngineSystem& s) { s.FrameStart(*this); });

  SetPhase(Phase::Start);
  RunStart();

  SetPhase(Phase::Physics);
  ForSystems([&](EngineSystem& s) { s.Physics(*this); });

  SetPhase(Phase::Update);
  ForSystems([&](EngineSystem& s) { s.BeforeUpdate(*this); });
  RunUpdate(false);

  SetPhase(Phase::Sequences);
  Scheduler->ResumeTimed(clock.Time, clock.UnscaledTime, clock.FrameCount);

  SetPhase(Phase::Advance);
  ForSystems([&](EngineSystem& s) { s.Advance(*this); });

  SetPhase(Phase::LateUpdate);
  RunUpdate(true);

  SetPhase(Phase::Render);
  if (Options().HasScreen) ForSystems([&](EngineSystem& s) { s.Render(*this); });

  SetPhase(Phase::EndOfFrame);
  Scheduler->ResumeEndOfFrame(clock.FrameCount);

  SetPhase(Phase::Removal);
  RemoveDestroyed();

  SetPhase(Phase::FrameEnd);
  ForSystems([&](EngineSystem& s) { s.FrameEnd(*this); });
  SetPhase(Phase::Idle);
  SwapCurrent(outer);
}

void Engine::Redraw() {
  // Only between frames: a call from inside Step would set the phase back to Idle halfway through.
  if (!Options().HasScreen || CurrentPhase() != Phase::Idle) return;
  World* outer = SwapCurrent(this);
  SetPhase(Phase::Render);
  ForSystems([&](EngineSystem& s) { s.Render(*this); });
  SetPhase(Phase::Idle);
  SwapCurrent(outer);
}

void Engine::StepSeconds(double seconds, double frameSeconds) {
  // The slack absorbs rounding in the summed frame times. From zero, ten frames of 0.1 add up to
  // just under 1.0, and without it an eleventh would run. Progress is measured in scaled time, so
  // a time scale of 0.5 doubles the steps.
  const double end = GetClock().Time + seconds - 1e-9;
  while (GetClock().Time < end) Step(frameSeconds);
}

}  // namespace engine
