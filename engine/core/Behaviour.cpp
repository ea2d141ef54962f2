/*
 * Connects a behaviour to the current engine, which runs its sequences and is told when it is
 * switched or freed. Without an engine, stopping does nothing and the count is 0.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/sequence/SequenceScheduler.h"

namespace engine {

Behaviour::~Behaviour() {
  // A behaviour may be destroyed when no engine is current, and then there is nobody to notify.
  if (!Engine::HasCurrent()) return;
  Engine& engine = Engine::Current();
  if (firstSequence) engine.Sequences().StopAll(*this);
  engine.BehaviourFreed(*this);
}

void Behaviour::SetEnabled(bool value) {
  if (isEnabled == value) return;
  // Set before the engine is told, so IsActiveAndEnabled already reflects the change.
  isEnabled = value;
  if (gameObject() && gameObject()->scene() && Engine::HasCurrent()) Engine::Current().ActivationChanged(*this);
}

bool Behaviour::IsActiveAndEnabled() const { return isEnabled && gameObject() && gameObject()->activeInHierarchy(); }

SequenceId Behaviour::StartSequence(Sequence sequence) {
  GameObject* g = gameObject();
  // The enabled flag is not consulted: a disabled behaviour on an active object can still start a
  // sequence. A refusal returns a default id.
  if (!g || !g->scene() || !g->activeInHierarchy() || g->IsDestroyPending() || !Engine::HasCurrent()) return {};
  return Engine::Current().Sequences().Start(*this, std::move(sequence));
}

void Behaviour::StopSequence(SequenceId id) {
  if (Engine::HasCurrent()) Engine::Current().Sequences().Stop(id);
}

void Behaviour::StopAllSequences() {
  if (Engine::HasCurrent()) Engine::Current().Sequences().StopAll(*this);
}

int Behaviour::RunningSequenceCount() const {
  return Engine::HasCurrent() ? Engine::Current().Sequences().CountOwnedBy(*this) : 0;
}

}  // namespace engine
