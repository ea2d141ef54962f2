// One battle frame through the engine: 200 unit capsules moved by their transforms, the bomb's two
// trigger zones with handlers, and 60 ray casts through Physics::Raycast, on the headless engine.
// The cost of a frame with the same objects and no physics at all is measured beside it, so the
// difference is what colliders, triggers and casts add to a frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"

using namespace engine;

namespace {

constexpr int UNIT_COUNT = 200;
constexpr int RAY_COUNT = 60;
constexpr float FIELD_HALF_LENGTH = 30.0f;
constexpr double FRAME = 1.0 / 60.0;

// Counts what its zone hears, as the bomb's range and wall killer would act on it.
class ZoneCounter : public Behaviour {
 public:
  std::int64_t* Events = nullptr;
  void OnTriggerEnter(Collider&) override { ++*Events; }
  void OnTriggerExit(Collider&) override { ++*Events; }
};

// Moves every unit, then casts the frame's rays: with `interleaved`, one ray after each tenth of the
// moves, as gunners that walk and aim in turn would (every cast then has moved colliders to sync).
class Army : public Behaviour {
 public:
  std::vector<Transform*> Units;
  bool WithRays = true;
  bool Interleaved = false;
  float Time = 0.0f;
  std::int64_t Hits = 0;

  static glm::vec3 UnitPosition(int i, float t) {
    const float lane = (static_cast<float>(i % 20) - 9.5f) * 0.7f;
    const float phase = static_cast<float>(i) * 0.37f;
    return {lane, 0.0f, std::sin(t * 0.5f + phase) * (FIELD_HALF_LENGTH - 2.0f)};
  }

  void Update() override {
    constexpr int PAIRS = RAY_COUNT / 2;
    constexpr int MOVES_PER_PAIR = UNIT_COUNT / PAIRS;
    Time += static_cast<float>(FRAME);
    int pair = 0;
    for (int i = 0; i < UNIT_COUNT; ++i) {
      Units[i]->SetPosition(UnitPosition(i, Time));
      if (WithRays && Interleaved && (i + 1) % MOVES_PER_PAIR == 0 && pair < PAIRS) CastPair(pair++);
    }
    while (WithRays && pair < PAIRS) CastPair(pair++);
  }

  // Half the rays are drawing input from the camera (all layers), half gunner lines of fire
  // against "SpawnArea"; each call casts one of each.
  void CastPair(int r) {
    const glm::vec3 camera(0, 25, -35);
    const glm::vec3 target(std::sin(Time + r) * 10.0f, 0.0f, std::cos(Time * 0.7f + r) * 25.0f);
    RaycastHit hit;
    if (Physics::Raycast(camera, target - camera, hit)) ++Hits;
    const glm::vec3 from = Units[r]->Position() + glm::vec3(0, 1, 0);
    const glm::vec3 to = Units[UNIT_COUNT - 1 - r]->Position() + glm::vec3(0, 1, 0);
    if (Physics::Raycast(from, to - from, glm::distance(from, to), SpawnArea)) ++Hits;
  }

  LayerMask SpawnArea;
};

struct Battle {
  Engine Runtime;
  Army* Soldiers = nullptr;
  std::int64_t Events = 0;

  explicit Battle(bool withPhysics) {
    const int unitLayer = LayerMask::NameToLayer("Unit");
    GameObject& ground = GameObject::Create("Ground");
    ground.SetLayer(LayerMask::NameToLayer("SpawnArea"));
    ground.transform().SetLocalScale({3, 1, 6});  // the 10 x 10 plane as a 30 x 60 field
    ground.AddComponent<MeshRenderer>().Mesh = "Plane";
    if (withPhysics) ground.AddComponent<MeshCollider>();

    GameObject& commander = GameObject::Create("Army");
    Soldiers = &commander.AddComponent<Army>();
    Soldiers->WithRays = withPhysics;
    Soldiers->SpawnArea = LayerMask::GetMask("SpawnArea");
    for (int i = 0; i < UNIT_COUNT; ++i) {
      GameObject& unit = GameObject::Create("Unit");
      unit.SetLayer(unitLayer);
      unit.transform().SetPosition(Army::UnitPosition(i, 0.0f));
      if (withPhysics) {
        auto& capsule = unit.AddComponent<CapsuleCollider>();
        capsule.Radius = 0.4f;
        capsule.Height = 1.8f;
        capsule.Center = {0, 0.9f, 0};
      }
      Soldiers->Units.push_back(&unit.transform());
    }

    GameObject& bomb = GameObject::Create("Bomb");
    GameObject& killer = GameObject::Create("Killer", &bomb.transform());
    killer.transform().SetLocalPosition({0, 1, 0});
    if (withPhysics) {
      auto& range = bomb.AddComponent<SphereCollider>();
      range.IsTrigger = true;
      range.Radius = 3.0f;
      auto& box = killer.AddComponent<BoxCollider>();
      box.IsTrigger = true;
      box.Size = {3, 2, 3};
    }
    bomb.AddComponent<ZoneCounter>().Events = &Events;
    killer.AddComponent<ZoneCounter>().Events = &Events;
    Runtime.Step(FRAME);
  }
};

void Report(benchmark::State& state, const Battle& battle) {
  const auto frames = static_cast<double>(state.iterations());
  state.counters["rays_hit_per_frame"] = benchmark::Counter(static_cast<double>(battle.Soldiers->Hits) / frames);
  state.counters["trigger_calls_per_frame"] = benchmark::Counter(static_cast<double>(battle.Events) / frames);
}

void BM_PhysicsSystemBattleFrame(benchmark::State& state) {
  Battle battle(true);
  battle.Soldiers->Interleaved = state.range(0) != 0;
  for (auto _ : state) battle.Runtime.Step(FRAME);
  Report(state, battle);
}
BENCHMARK(BM_PhysicsSystemBattleFrame)->ArgName("interleaved")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same frame without colliders or casts: what the engine costs around the physics.
void BM_PhysicsSystemFrameWithoutPhysics(benchmark::State& state) {
  Battle battle(false);
  for (auto _ : state) battle.Runtime.Step(FRAME);
}
BENCHMARK(BM_PhysicsSystemFrameWithoutPhysics)->Unit(benchmark::kMicrosecond);

}  // namespace
