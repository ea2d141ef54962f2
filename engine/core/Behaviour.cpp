/*
 * Passes a behaviour's changes of state on to the current World and its sequence scheduler.
 * Without a current World, the sequence calls do nothing or return an empty result.
 */
#include "engine/core/Behaviour.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/SequenceRunner.h"
#include "engine/core/World.h"

namespace engine {

Behaviour::~Behaviour() {
  if (!World::HasCurrent()) return;
  World& engine = World::Current();
  // FirstSequence is 0 when the behaviour has no sequences, which spares the scheduler call.
  if (FirstSequence) engine.Sequences().StopAll(*this);
  engine.BehaviourFreed(*this);
}

void Behaviour::SetEnabled(bool value) {
  if (IsEnabled == value) return;
  IsEnabled = value;
  // The flag is already updated here, so the World sees the new state; outside a scene only the
  // flag changes.
  if (gameObject() && gameObject()->scene() && World::HasCurrent()) World::Current().ActivationChanged(*this);
}

bool Behaviour::IsActiveAndEnabled() const { return IsEnabled && gameObject() && gameObject()->activeInHierarchy(); }

SequenceId Behaviour::StartSequence(Sequence&& sequence) {
  GameObject* g = gameObject();
  if (!g || !g->scene() || !g->activeInHierarchy() || g->IsDestroyPending() || !World::HasCurrent()) return {};
  return World::Current().Sequences().Start(*this, std::move(sequence));
}

void Behaviour::StopSequence(SequenceId id) {
  if (World::HasCurrent()) World::Current().Sequences().Stop(id);
}

void Behaviour::StopAllSequences() {
  if (World::HasCurrent()) World::Current().Sequences().StopAll(*this);
}

int Behaviour::RunningSequenceCount() const {
  return World::HasCurrent() ? World::Current().Sequences().CountOwnedBy(*this) : 0;
}

}  // namespace engine
