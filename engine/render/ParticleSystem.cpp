/*
 * Simulates one effect in a fixed pool whose first Count entries are the live particles. Each step
 * ages and moves those first, then emits for the time that passed, so new particles stay at their
 * starting point until the next step. Play only resets the state; the first burst and the emission
 * come with the next Advance.
 */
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
  if (PlayOnAwake) Play();
}

void ParticleSystem::ReservePool() {
  const auto capacity = static_cast<size_t>(std::clamp(MaxParticles, 0, MaxPool));
  if (Pool.size() != capacity) Pool.assign(capacity, Particle{});
}

void ParticleSystem::OnDisable() {
  if (auto* s = World::Current().FindService<ParticleEffects>()) s->Remove(*this);
  Stop();
  Clear();
}

void ParticleSystem::Play() {
  ReservePool();
  Count = 0;
  Emitting = true;
  BurstDue = true;
  CycleTime = 0.0f;
  Owed = 0.0f;
}

void ParticleSystem::Stop() {
  Emitting = false;
  BurstDue = false;
}

void ParticleSystem::Clear() { Count = 0; }

void ParticleSystem::Advance(float deltaTime, RandomGenerator& random) {
  const float dt = std::max(deltaTime, 0.0f);
  for (int i = 0; i < Count;) {
    Particle& p = Pool[i];
    p.Age += dt;
    if (p.Age >= p.Lifetime) {
      // The last live particle fills the gap and i stays put, so the moved one is aged in this
      // step too.
      p = Pool[--Count];
      continue;
    }
    p.Position += p.Velocity * dt;
    ++i;
  }
  if (!Emitting) return;
  const int burst = std::max(BurstCount, 0);
  if (BurstDue) {
    BurstDue = false;
    Emit(burst, random);
  }
  // The lower bound makes every full cycle use up time, so the loop below ends even with a
  // duration of 0.
  const float cycle = std::max(Duration, MinDuration);
  const float rate = std::max(EmissionRate, 0.0f);
  // Emission owed over a stretch of the cycle; whole particles are made, the rest carried over.
  auto emitOver = [&](float seconds) {
    // At 10 a second and steps of 0.016 s, 0.16 is owed per step; the seventh reaches 1.12, makes
    // one particle and keeps 0.12.
    Owed += rate * seconds;
    const float whole = std::floor(Owed);
    Owed -= whole;
    Emit(static_cast<int>(std::min(whole, static_cast<float>(MaxPool))), random);
  };
  float left = dt;
  // A long step is split at cycle ends: 0.3 s from 0.9 of a looping 1 s cycle emits for 0.1 s,
  // bursts, then emits for 0.2 s.
  while (left > 0.0f) {
    const float toEnd = cycle - CycleTime;
    if (left < toEnd) {
      CycleTime += left;
      emitOver(left);
      break;
    }
    emitOver(toEnd);
    left -= toEnd;
    if (!Looping) {
      Emitting = false;
      CycleTime = cycle;
      break;
    }
    CycleTime = 0.0f;
    Emit(burst, random);
  }
}

void ParticleSystem::Emit(int n, RandomGenerator& random) {
  if (n <= 0 || Count >= static_cast<int>(Pool.size())) return;
  const Transform& t = transform();
  const glm::vec3 origin = t.Position();
  const glm::quat rotation = t.Rotation();
  // 0 degrees gives 1, straight ahead only; 180 gives -1, the whole sphere. Drawing the cosine
  // evenly, not the angle, keeps directions from crowding around the axis.
  const float cosMax = std::cos(glm::radians(std::clamp(ShapeAngle, 0.0f, 180.0f)));
  const float speed = std::max(StartSpeed, 0.0f);
  const float radius = std::max(ShapeRadius, 0.0f);
  for (int i = 0; i < n && Count < static_cast<int>(Pool.size()); ++i) {
    // Uniform over the cap of the unit sphere around +z.
    const float cosTheta = random.Range(cosMax, 1.0f);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = random.Range(0.0f, glm::two_pi<float>());
    const glm::vec3 direction = rotation * glm::vec3(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    Particle& p = Pool[Count++];
    p.Position = origin + (radius > 0.0f ? direction * random.Range(0.0f, radius) : glm::vec3(0.0f));
    p.Velocity = direction * speed;
    p.Size = std::max(StartSize, 0.0f);
    p.Tint = StartColor;
    p.Age = 0.0f;
    p.Lifetime = std::max(StartLifetime, 0.0f);
  }
}

}  // namespace engine
