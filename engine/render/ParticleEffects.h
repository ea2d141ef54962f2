#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/time/RandomGenerator.h"

namespace engine {

class ParticleSystem;

// Advances every active particle effect once per frame.
class ParticleEffects : public EngineSystem {
 public:
  // Seed salt: effects draw from a stream of their own, apart from the game's.
  static constexpr uint64_t SeedSalt = 0x5041525449434C45ull;

  int Order() const override { return 20; }  // after animation and navigation agents
  void Advance(World& engine) override;
  void Add(ParticleSystem& p);
  void Remove(ParticleSystem& p);
  // The active effects, in the order they became active; for the renderer.
  std::span<ParticleSystem* const> Effects() const { return Systems; }

 private:
  std::vector<ParticleSystem*> Systems;
  RandomGenerator Random;
  bool Seeded = false;
};

}  // namespace engine
