// Cost of the engine's frame step with many behaviours and many waiting sequences, and the heap
// allocations a steady-state frame makes (reported as the counter "allocs/frame"; it should be 0).
#include <benchmark/benchmark.h>

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/sequence/Sequence.h"

namespace {

using namespace engine;

constexpr double FRAME = 1.0 / 60.0;

// A unit-like behaviour: a little arithmetic on its transform every frame.
class Walker : public Behaviour {
 public:
  void Update() override {
    Transform& t = transform();
    glm::vec3 p = t.LocalPosition();
    p.x += Speed * Time::DeltaTime();
    if (p.x > 10.0f) p.x = -10.0f;
    t.SetLocalPosition(p);
  }
  void LateUpdate() override { ++LateCalls; }
  float Speed = 1.5f;
  int LateCalls = 0;
};

// A behaviour whose sequence waits a frame, then a short time, over and over.
class Waiter : public Behaviour {
 public:
  void Start() override { StartSequence(Loop()); }
  Sequence Loop() {
    for (;;) {
      co_await NextFrame();
      ++Resumes;
      co_await WaitSeconds(0.0f);
      ++Resumes;
    }
  }
  int Resumes = 0;
};

template <class T>
void Populate(int count) {
  for (int i = 0; i < count; ++i) GameObject::Create("Object", nullptr).AddComponent<T>();
}

template <class T>
void StepFrames(benchmark::State& state) {
  Engine engine;
  const int count = static_cast<int>(state.range(0));
  Populate<T>(count);
  for (int i = 0; i < 10; ++i) engine.Step(FRAME);  // starts done, queues settled
  bench_support::AllocationScope allocations;
  int64_t frames = 0;
  for (auto _ : state) {
    engine.Step(FRAME);
    ++frames;
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations.Count()) / static_cast<double>(frames));
  state.SetItemsProcessed(frames * count);
}

void FrameWithBehaviours(benchmark::State& state) { StepFrames<Walker>(state); }
void FrameResumingSequences(benchmark::State& state) { StepFrames<Waiter>(state); }

}  // namespace

BENCHMARK(FrameWithBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameResumingSequences)->Arg(10000)->Unit(benchmark::kMicrosecond);
