#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEffects.h"

namespace engine {

void ParticleSystem::OnEnable() {
  World::Current().Service<ParticleEffects>().Add(*this);
  // Room for the particles now, as the effect's object comes into the world, so that the effect's
  // first play in the middle of a battle allocates nothing.
  ReservePool();
  if (playOnAwake) Play();
}

void ParticleSystem::ReservePool() {
  const auto capacity = static_cast<size_t>(std::clamp(maxParticles, 0, MAX_POOL));
  if (pool.size() != capacity) pool.assign(capacity, Particle{});
}

void ParticleSystem::OnDisable() {
  if (auto* s = World::Current().FindService<ParticleEffects>()) s->Remove(*this);
  Stop();
  Clear();
}

void ParticleSystem::Play() {
  ReservePool();
  count = 0;
  emitting = true;
  burstDue = true;
  cycleTime = 0.0f;
  owed = 0.0f;
}

void ParticleSystem::Stop() {
  emitting = false;
  burstDue = false;
}

void ParticleSystem::Clear() { count = 0; }

void ParticleSystem::Advance(float deltaTime, RandomGenerator& random) {
  const float dt = std::max(deltaTime, 0.0f);
  for (int i = 0; i < count;) {
    Particle& p = pool[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = pool[--count];
      continue;
    }
    p.position += p.velocity * dt;
    ++i;
  }
  if (!emitting) return;
  const int burst = std::max(burstCount, 0);
  if (burstDue) {
    burstDue = false;
    Emit(burst, random);
  }
  const float cycle = std::max(duration, MIN_DURATION);
  const float rate = std::max(emissionRate, 0.0f);
  // Emission owed over a stretch of the cycle; whole particles are made, the rest carried over.
  auto emitOver = [&](float seconds) {
    owed += rate * seconds;
    const float whole = std::floor(owed);
    owed -= whole;
    Emit(static_cast<int>(std::min(whole, static_cast<float>(MAX_POOL))), random);
  };
  float left = dt;
  while (left > 0.0f) {
    const float toEnd = cycle - cycleTime;
    if (left < toEnd) {
      cycleTime += left;
      emitOver(left);
      break;
    }
    emitOver(toEnd);
    left -= toEnd;
    if (!looping) {
      emitting = false;
      cycleTime = cycle;
      break;
    }
    cycleTime = 0.0f;
    Emit(burst, random);
  }
}

void ParticleSystem::Emit(int n, RandomGenerator& random) {
  if (n <= 0 || count >= static_cast<int>(pool.size())) return;
  const Transform& t = transform();
  const glm::vec3 origin = t.Position();
  const glm::quat rotation = t.Rotation();
  const float cosMax = std::cos(glm::radians(std::clamp(shapeAngle, 0.0f, 180.0f)));
  const float speed = std::max(startSpeed, 0.0f);
  const float radius = std::max(shapeRadius, 0.0f);
  for (int i = 0; i < n && count < static_cast<int>(pool.size()); ++i) {
    // Uniform over the cap of the unit sphere around +z.
    const float cosTheta = random.Range(cosMax, 1.0f);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = random.Range(0.0f, glm::two_pi<float>());
    const glm::vec3 direction = rotation * glm::vec3(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    Particle& p = pool[count++];
    p.position = origin + (radius > 0.0f ? direction * random.Range(0.0f, radius) : glm::vec3(0.0f));
    p.velocity = direction * speed;
    p.size = std::max(startSize, 0.0f);
    p.color = startColor;
    p.age = 0.0f;
    p.lifetime = std::max(startLifetime, 0.0f);
  }
}

}  // namespace engine
