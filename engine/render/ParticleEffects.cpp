/*
 * Keeps the list of active effects and advances them in turn from one shared random generator, so
 * their order decides which numbers each one draws.
 */
#include "engine/render/ParticleEffects.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

void ParticleEffects::Add(ParticleSystem& p) {
  if (std::find(Systems.begin(), Systems.end(), &p) == Systems.end()) Systems.push_back(&p);
}

void ParticleEffects::Remove(ParticleSystem& p) { std::erase(Systems, &p); }

void ParticleEffects::Advance(World& engine) {
  // Seeding waits for the first step, where the world's options are at hand.
  if (!Seeded) {
    Random.Seed(engine.Options().Seed ^ SeedSalt);
    Seeded = true;
  }
  const float dt = engine.GetClock().DeltaTime;
  for (size_t i = 0; i < Systems.size(); ++i) Systems[i]->Advance(dt, Random);
}

}  // namespace engine
