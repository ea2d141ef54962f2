#pragma once
#include <cstdint>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/SequenceRunner.h"

namespace engine {

class Collider;

// A component with a lifecycle. The engine calls, on the main thread:
//
//   Awake        once, when the object first becomes active in a scene (inside scene load,
//                Instantiate or AddComponent), for every behaviour of the object tree, parents first;
//   OnEnable     after Awake, and whenever the behaviour becomes active and enabled again;
//   Start        once, before the behaviour's first Update, at the start of the first frame in which it
//                is active and enabled; a behaviour created during a frame starts in the next one
//                (or in the same frame when it was created before that frame's start phase);
//   Update       every frame, while active and enabled;
//   LateUpdate   every frame, after every Update, timed sequences, animation and navigation;
//   OnDisable    when the behaviour stops being active and enabled, and before OnDestroy;
//   OnDestroy    at the end of the frame in which its object was destroyed, before it is freed;
//   OnTriggerEnter / OnTriggerExit
//                in the physics step, when a collider starts or stops touching a trigger on this
//                object (or, for the collider's own object, the trigger it touched); a collider
//                that is disabled, deactivated or destroyed leaves at that moment. Only active,
//                enabled behaviours of objects not marked for destruction hear them
//                (engine/physics/PhysicsSystem.h).
//
// Frame order (Engine::Step): clock, Start, physics and triggers, Update, timed sequences, animation
// and navigation, LateUpdate, render, end-of-frame sequences, removal of destroyed objects.
// Structural changes made during a phase are deferred: new behaviours join the next Update pass and
// destroyed objects stay (marked) until the end of the frame. Objects marked for destruction get no
// further Start, Update or LateUpdate calls.
//
// Timed sequences belong to the behaviour that started them: they stop when it is destroyed or its
// object is deactivated, or by StopAllSequences.
class Behaviour : public Component {
 public:
  bool enabled() const { return IsEnabled; }
  void SetEnabled(bool value);
  Behaviour* AsBehaviour() final { return this; }
  bool IsActiveAndEnabled() const;

  // Starts a timed sequence on this behaviour: it runs at once up to its first wait. Refused (the
  // sequence is dropped unrun) when the behaviour's object is not active in a running scene.
  SequenceId StartSequence(Sequence&& sequence);
  void StopSequence(SequenceId id);
  void StopAllSequences();
  // Number of this behaviour's sequences that are still running.
  int RunningSequenceCount() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}

  ~Behaviour() override;

  // Whether behaviours of type T have an Update or a LateUpdate of their own. Most behaviours
  // (renderers, graphics, agents, colliders) have neither: the engine leaves them out of those
  // passes instead of calling an empty function for each of them every frame.
  template <class T>
  static constexpr bool HasOwnUpdate = !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
  template <class T>
  static constexpr bool HasOwnLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>;
  // Records T's hooks on a behaviour made as a T, before it joins its object. Behaviours made
  // without it (through AddComponent of a made component) get every pass.
  template <class T>
  static void NoteHooks(T& behaviour) {
    behaviour.RunsUpdate = HasOwnUpdate<T>;
    behaviour.RunsLateUpdate = HasOwnLateUpdate<T>;
  }

 private:
  friend class World;
  friend class SequenceScheduler;
  bool RunsUpdate = true;
  bool RunsLateUpdate = true;
  bool IsEnabled = true;
  bool Awoken = false;
  bool Started = false;
  bool EnableCalled = false;  // OnEnable ran and OnDisable has not yet
  bool StartQueued = false;
  uint32_t FirstSequence = 0;  // head of this behaviour's list in the scheduler
  // Places in the engine's lists of behaviours: all of them, those with an Update, with a LateUpdate.
  uint32_t RegistryIndex[3] = {UINT32_MAX, UINT32_MAX, UINT32_MAX};
};

}  // namespace engine
