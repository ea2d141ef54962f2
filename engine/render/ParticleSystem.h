#pragma once
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/EngineSystem.h"
#include "engine/time/RandomGenerator.h"

namespace engine {

// One live particle, in world space.
struct Particle {
  glm::vec3 Position{0.0f};
  glm::vec3 Velocity{0.0f};  // world units per second
  float Size = 1.0f;         // world units across
  Color Tint;
  float Age = 0.0f;       // seconds since it was emitted
  float Lifetime = 1.0f;  // seconds it lives in all
};

// A particle effect on a scene object: a cycle of `duration` seconds that emits a burst at its start
// and `emissionRate` particles a second through it, repeated while `looping`. Particles leave the
// object's position in directions within `shapeAngle` degrees of its forward (+z; 180: every way)
// at `startSpeed`, fly straight in world space and die at `startLifetime`. They are kept in a pool of
// `maxParticles` (at most MAX_POOL) made when the effect plays; when it is full, new particles are
// not made. Values below 0 count as 0; a cycle lasts at least MIN_DURATION.
//
// The effect advances in the frame's animation step with game time, after animators and
// navigation agents have moved its object. Directions come from a generator of the effect system,
// seeded from the engine's seed: the same seed gives the same particles, and effects never shift
// the random numbers that the game draws.
class ParticleSystem : public Behaviour {
 public:
  static constexpr int MaxPool = 10000;
  static constexpr float MinDuration = 0.01f;

  float Duration = 1.0f;  // seconds of one emission cycle
  bool Looping = false;
  float StartLifetime = 1.0f;  // seconds
  float StartSpeed = 5.0f;     // world units per second
  float StartSize = 0.2f;      // world units
  Color StartColor;
  float EmissionRate = 10.0f;  // particles per second over the cycle
  int BurstCount = 0;          // particles at the start of every cycle
  int MaxParticles = 100;
  float ShapeAngle = 25.0f;  // degrees, 0..180
  float ShapeRadius = 0.0f;  // particles start anywhere within this distance of the object
  bool PlayOnAwake = true;   // plays whenever its object becomes active

  template <class V>
  void Fields(V& v) {
    v("duration", Duration);
    v("looping", Looping);
    v("startLifetime", StartLifetime);
    v("startSpeed", StartSpeed);
    v("startSize", StartSize);
    v("startColor", StartColor);
    v("emissionRate", EmissionRate);
    v("burstCount", BurstCount);
    v("maxParticles", MaxParticles);
    v("shapeAngle", ShapeAngle);
    v("shapeRadius", ShapeRadius);
    v("playOnAwake", PlayOnAwake);
  }

  // Starts the effect from the beginning: live particles are cleared and a new cycle begins in the
  // next animation step.
  void Play();
  // Stops emitting; live particles live out their lifetime.
  void Stop();
  // Removes every live particle at once.
  void Clear();

  // From Play until emission has ended and the last particle has died.
  bool isPlaying() const { return Emitting || Count > 0; }
  bool isEmitting() const { return Emitting; }
  int particleCount() const { return Count; }
  // The live particles, in no particular order; valid until the next animation step.
  std::span<const Particle> Particles() const { return {Pool.data(), static_cast<size_t>(Count)}; }

  void OnEnable() override;
  // Deactivation stops the effect and clears it.
  void OnDisable() override;
  // Called by the effect system each frame with the frame's game seconds.
  void Advance(float deltaTime, RandomGenerator& random);

 private:
  void Emit(int n, RandomGenerator& random);
  // Sizes the particle pool to maxParticles (clamped), when it is not that size already.
  void ReservePool();
  std::vector<Particle> Pool;
  int Count = 0;
  bool Emitting = false;
  bool BurstDue = false;
  float CycleTime = 0.0f;  // seconds into the current cycle
  float Owed = 0.0f;       // fraction of a particle owed by the emission rate
};

}  // namespace engine
