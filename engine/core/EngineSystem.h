#pragma once

namespace engine {

class World;

// A part of the engine that takes a turn in the frame (physics, navigation, animation, rendering, the
// UI event system, ...). Systems are created on first use through World::Service<T>() and live as
// long as the engine. Hooks run in the frame order of Engine::Step; within a hook, systems run in
// the order given by Order() (lower first), then creation order.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual int Order() const { return 0; }
  // Before Start: finished background work is taken in (scene loads, navigation-mesh updates).
  virtual void FrameStart(World&) {}
  // The physics step: collider poses and trigger events.
  virtual void Physics(World&) {}
  // Just before Update: input events that go to the user interface.
  virtual void BeforeUpdate(World&) {}
  // After the sequence phase: animation, then navigation agents.
  virtual void Advance(World&) {}
  // After LateUpdate, when the platform has a screen.
  virtual void Render(World&) {}
  // After removal of destroyed objects: the frame is over (saving preferences, say).
  virtual void FrameEnd(World&) {}
  // The engine is shutting down; scenes are still loaded.
  virtual void Shutdown(World&) {}
};

}  // namespace engine
