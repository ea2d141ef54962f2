/*
 * Steps particle effects through simulated frames and checks which particles are alive, where they
 * are and when the effect ends. Most tests take a waiting effect from Effect(), change its fields,
 * call Play() and advance with Frames(). Play() only clears and restarts; the particles appear in
 * the next frame. Expected counts follow from the burst, rate, lifetime and duration at about 60
 * frames a second. The two seed tests end the fixture's engine first and run their own.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testing_support::FRAME;

namespace {

class ParticleTest : public testing_support::EngineTest {
 protected:
  // An effect that waits to be played: a burst of 10, no rate, a cycle of 1 s, particles of 0.5 s.
  ParticleSystem& Effect(glm::vec3 at = glm::vec3(0.0f)) {
    GameObject& g = GameObject::Create("fx");
    g.transform().SetPosition(at);
    // The object is inactive while the component is set up, so PlayOnAwake is already false when
    // it wakes; it is on by default, and the effect would otherwise start by itself.
    g.SetActive(false);
    ParticleSystem& p = g.AddComponent<ParticleSystem>();
    p.PlayOnAwake = false;
    p.BurstCount = 10;
    p.EmissionRate = 0.0f;
    p.Duration = 1.0f;
    p.StartLifetime = 0.5f;
    p.StartSpeed = 2.0f;
    p.StartSize = 0.3f;
    p.StartColor = {1.0f, 0.5f, 0.0f, 1.0f};
    g.SetActive(true);
    return p;
  }
};

TEST_F(ParticleTest, PlayEmitsItsBurstFromTheObjectAndParticlesFlyAtTheirSpeed) {
  ParticleSystem& p = Effect({1, 2, 3});
  Frames(3);
  EXPECT_FALSE(p.isPlaying());
  EXPECT_EQ(p.particleCount(), 0);
  p.Play();
  EXPECT_TRUE(p.isPlaying());
  Frames(1);
  ASSERT_EQ(p.particleCount(), 10);
  for (const Particle& q : p.Particles()) {
    EXPECT_EQ(q.Position, glm::vec3(1, 2, 3));
    // A particle is not moved or aged in the frame that emits it, so position and age can be
    // compared exactly.
    EXPECT_EQ(q.Age, 0.0f);
    EXPECT_EQ(q.Size, 0.3f);
    EXPECT_EQ(q.Tint, (Color{1.0f, 0.5f, 0.0f, 1.0f}));
    EXPECT_NEAR(glm::length(q.Velocity), 2.0f, 1e-4f);
    // Within the default cone of 25 degrees about the object's forward.
    EXPECT_GE(glm::normalize(q.Velocity).z, std::cos(glm::radians(25.0f)) - 1e-4f);
  }
  // About 0.2 s, well within the lifetime of 0.5 s, so the whole burst is still flying, some 0.4
  // units out.
  Frames(12);
  for (const Particle& q : p.Particles()) {
    EXPECT_NEAR(q.Age, 12 * FRAME, 1e-4);
    EXPECT_NEAR(glm::distance(q.Position, glm::vec3(1, 2, 3)), 2.0f * q.Age, 1e-3f);
  }
}

TEST_F(ParticleTest, EffectThatDoesNotLoopEndsAfterItsDurationAndLifetime) {
  ParticleSystem& p = Effect();
  p.EmissionRate = 60.0f;  // one a frame through the cycle
  p.Play();
  Frames(1);
  EXPECT_EQ(p.particleCount(), 11) << "the burst and the first frame's particle";
  // One second in, the burst has died and 60 a second times a lifetime of 0.5 s leaves 30; the
  // margin of 1 covers a particle at the edge of its life.
  Frames(59);
  EXPECT_NEAR(p.particleCount(), 30, 1) << "half a second of particles alive at a time";
  Frames(5);
  EXPECT_FALSE(p.isEmitting()) << "the cycle is over";
  EXPECT_TRUE(p.isPlaying()) << "its last particles still fly";
  Frames(20);  // short of 1.5 s, the duration plus the lifetime
  EXPECT_TRUE(p.isPlaying());
  // 96 frames in all, about 1.6 s, which is past the 1.5 s at which the last particle dies.
  Frames(11);
  EXPECT_FALSE(p.isPlaying());
  EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(ParticleTest, LoopingEffectBurstsAtEveryCycle) {
  ParticleSystem& p = Effect();
  p.Looping = true;
  p.Duration = 0.25f;
  // Particles die after about 6 frames and a cycle lasts 15, so the count is back at 0 before the
  // next burst and each burst shows as a rise. 120 frames are 2 s, or 8 cycles.
  p.StartLifetime = 0.1f;
  p.Play();
  std::vector<int> bursts;  // frames in which the count jumps
  int last = 0;
  for (int frame = 1; frame <= 120; ++frame) {
    Frames(1);
    if (p.particleCount() > last) bursts.push_back(frame);
    last = p.particleCount();
  }
  ASSERT_GE(bursts.size(), 8u);
  EXPECT_EQ(bursts[0], 1);
  // The first burst comes in frame 1 and the next one cycle of 15 frames later.
  EXPECT_NEAR(bursts[1], 16, 1);
  EXPECT_TRUE(p.isPlaying());
}

TEST_F(ParticleTest, PlayWhilePlayingStartsOver) {
  ParticleSystem& p = Effect();
  p.Play();
  Frames(1);
  Frames(24);  // 0.4 s: the burst is still alive
  ASSERT_EQ(p.particleCount(), 10);
  p.Play();
  EXPECT_EQ(p.particleCount(), 0) << "live particles are cleared";
  Frames(1);
  EXPECT_EQ(p.particleCount(), 10) << "one new burst, not two";
  // 45 frames into the second play, about 0.75 s, but 70 after the first, about 1.17 s. Still
  // playing therefore means that the clock restarted too. The next 20 frames pass 1 s and end it.
  Frames(44);  // the first play would have ended with its cycle, at 1 s
  EXPECT_TRUE(p.isPlaying());
  Frames(20);
  EXPECT_FALSE(p.isPlaying());
}

TEST_F(ParticleTest, StopEndsEmissionAndParticlesLiveOut) {
  ParticleSystem& p = Effect();
  p.EmissionRate = 60.0f;
  p.Play();
  Frames(10);
  p.Stop();
  const int alive = p.particleCount();
  Frames(1);
  EXPECT_LE(p.particleCount(), alive) << "nothing new";
  EXPECT_TRUE(p.isPlaying());
  // The youngest particle has at most 0.5 s, or 30 frames, left at Stop(); 32 frames have passed
  // by the check.
  Frames(31);
  EXPECT_FALSE(p.isPlaying());
}

TEST_F(ParticleTest, PlayOnAwakePlaysWheneverItsObjectBecomesActive) {
  GameObject& g = GameObject::Create("boom");
  g.SetActive(false);
  ParticleSystem& p = g.AddComponent<ParticleSystem>();
  p.BurstCount = 5;
  Frames(2);
  EXPECT_FALSE(p.isPlaying());
  g.SetActive(true);
  Frames(1);
  // At least 5, not exactly: the emission rate is left at its default and may add to the burst.
  EXPECT_GE(p.particleCount(), 5);
  g.SetActive(false);
  // Checked with no frame in between: switching the object off clears the effect at once.
  EXPECT_FALSE(p.isPlaying()) << "switched off: stopped and cleared";
  EXPECT_EQ(p.particleCount(), 0);
  g.SetActive(true);
  Frames(1);
  EXPECT_GE(p.particleCount(), 5) << "and it plays again when it comes back";
}

// Positions of every particle of an effect after a second, in a fresh engine with `seed`.
std::vector<glm::vec3> PositionsAfterASecond(uint64_t seed) {
  Engine run(EngineOptions{.Seed = seed});
  ParticleSystem& p = GameObject::Create("fx").AddComponent<ParticleSystem>();
  p.EmissionRate = 40.0f;
  p.ShapeAngle = 180.0f;
  p.ShapeRadius = 0.5f;
  p.Looping = true;
  // The component was added to an active object, before its fields were set; Play() starts it over
  // with these settings.
  p.Play();
  run.StepSeconds(1.0);
  std::vector<glm::vec3> positions;
  // Copied out because the particles belong to the engine, which ends with this function.
  for (const Particle& q : p.Particles()) positions.push_back(q.Position);
  return positions;
}

TEST_F(ParticleTest, SameSeedGivesTheSameParticles) {
  // GameObject::Create names no engine, so the fixture's own is ended before another is made.
  Runtime.reset();
  const std::vector<glm::vec3> first = PositionsAfterASecond(7), second = PositionsAfterASecond(7),
                               other = PositionsAfterASecond(8);
  // Without this, two empty lists would count as the same particles.
  ASSERT_GT(first.size(), 20u);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);
}

TEST_F(ParticleTest, EffectsLeaveTheGamesRandomNumbersAlone) {
  Runtime.reset();
  // What the game draws after half a second with no effect. The lambda ends its engine before the
  // next one starts, and both have the same seed, so one number taken by the effect would shift
  // the draw compared below.
  const float plain = [] {
    Engine run(EngineOptions{.Seed = 3});
    run.StepSeconds(0.5);
    return run.GetRandom().Range(0.0f, 1.0f);
  }();
  Engine run(EngineOptions{.Seed = 3});
  ParticleSystem& p = GameObject::Create("fx").AddComponent<ParticleSystem>();
  p.Looping = true;
  p.EmissionRate = 100.0f;
  run.StepSeconds(0.5);
  ASSERT_GT(p.particleCount(), 0);
  EXPECT_EQ(run.GetRandom().Range(0.0f, 1.0f), plain);
}

TEST_F(ParticleTest, PoolIsBoundedAndKeptAcrossFrames) {
  struct Row {
    int MaxParticles;
    int Expected;
  };
  // A negative limit counts as 0, and a huge one is cut to MaxPool.
  const Row rows[] = {{50, 50}, {0, 0}, {-5, 0}, {1 << 30, ParticleSystem::MaxPool}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.MaxParticles);
    ParticleSystem& p = Effect();
    p.MaxParticles = row.MaxParticles;
    p.Looping = true;
    // Outlives the 21 frames, so no particle dies and the count stays at the limit that the burst
    // alone exceeds.
    p.StartLifetime = 10.0f;
    p.EmissionRate = 1e6f;
    p.BurstCount = 1 << 30;
    p.Play();
    Frames(1);
    // Taken after the first frame, when the pool is already full; a later change of address would
    // mean that it was allocated again.
    const Particle* storage = p.Particles().data();
    Frames(20);
    EXPECT_EQ(p.particleCount(), row.Expected);
    if (row.Expected > 0) {
      EXPECT_EQ(p.Particles().data(), storage) << "no new storage while playing";
    }
    Destroy(p.gameObject());
  }
}

TEST_F(ParticleTest, CycleOfNoLengthStillAdvances) {
  ParticleSystem& p = Effect();
  p.Looping = true;
  p.Duration = 0.0f;
  p.BurstCount = 1;
  p.StartLifetime = 0.0f;
  p.Play();
  Frames(3);
  EXPECT_TRUE(p.isPlaying());
  // A looping cycle of zero length could repeat without end within one frame. MinDuration limits
  // how many cycles, each with a burst of 1, fit in a frame; the 2 leaves room at the edges.
  EXPECT_LE(p.particleCount(), 2 + static_cast<int>(FRAME / ParticleSystem::MinDuration));
}

TEST_F(ParticleTest, EffectTemplatesLoadAndPlay) {
  for (const char* path : {"effects/SlashFx.json", "effects/MuzzleFlash.json", "effects/Explosion.json"}) {
    SCOPED_TRACE(path);
    GameObject& copy = Instantiate(Runtime->Service<AssetDatabase>().LoadTemplate(path));
    ParticleSystem* p = copy.GetComponentInChildren<ParticleSystem>();
    ASSERT_TRUE(p);
    p->Play();
    Frames(1);
    EXPECT_GT(p->particleCount(), 0);
    // Time for the full cycle, the last particle's life and a small margin; a template that loops
    // would still be playing.
    Seconds(p->Duration + p->StartLifetime + 0.1);
    EXPECT_FALSE(p->isPlaying()) << "an effect plays once";
  }
}

}  // namespace
