#include "engine/render/ParticleEffects.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

void ParticleEffects::Add(ParticleSystem& p) {
  if (std::find(effects.begin(), effects.end(), &p) == effects.end()) effects.push_back(&p);
}

void ParticleEffects::Remove(ParticleSystem& p) { std::erase(effects, &p); }

void ParticleEffects::Advance(World& engine) {
  if (!Seeded) {
    Random.Seed(engine.Options().Seed ^ SeedSalt);
    Seeded = true;
  }
  const float dt = engine.GetClock().DeltaTime;
  for (size_t i = 0; i < effects.size(); ++i) effects[i]->Advance(dt, Random);
}

}  // namespace engine
