/*
 * Passes game code's draws to the current engine's one generator, so callers share a stream and
 * each draw shifts what later callers get.
 */
#include "engine/runtime/Random.h"

#include "engine/runtime/Engine.h"

namespace engine {

void Random::InitState(uint64_t seed) { Engine::Current().GetRandom().Seed(seed); }
float Random::Range(float min, float max) { return Engine::Current().GetRandom().Range(min, max); }
int Random::Range(int min, int max) { return Engine::Current().GetRandom().Range(min, max); }
float Random::Value() { return Engine::Current().GetRandom().Range(0.0f, 1.0f); }

}  // namespace engine
