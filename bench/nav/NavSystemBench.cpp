// The navigation components on a battle-sized arena: one frame of 200 walking units through the
// navigation system, against DetourCrowd's own update of the same agents inside that frame (the
// ratio is what to watch), and a rebuild of the arena's surface for a new obstacle layout.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"

#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include <chrono>
#include <vector>

using namespace engine;

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr float ARENA_WIDTH = 40.0f;
constexpr float ARENA_LENGTH = 120.0f;
constexpr float END_Z = 0.5f * ARENA_LENGTH - 5.0f;
// A unit is a model of about ten parts under its root; every part's transform follows the root.
constexpr int PARTS_PER_UNIT = 10;

// The arena as a level lays it out: 40 x 120 ground under a surface and a layout of six blocks.
NavMeshSurface& Arena() {
  GameObject& arena = GameObject::Create("Arena");
  NavMeshSurface& surface = arena.AddComponent<NavMeshSurface>();
  GameObject& ground = GameObject::Create("Ground", &arena.transform());
  ground.transform().SetLocalScale(glm::vec3(ARENA_WIDTH / 10.0f, 1.0f, ARENA_LENGTH / 10.0f));
  ground.AddComponent<MeshRenderer>().Mesh = "Plane";
  // The floor the drawing finger's rays meet, as in the battle scene.
  const int spawnArea = LayerMask::NameToLayer("SpawnArea");
  ground.SetLayer(spawnArea < 0 ? 0 : spawnArea);
  ground.AddComponent<MeshCollider>();

  struct Block {
    glm::vec3 Centre;
    glm::vec3 Size;
    float YawDegrees;
  };
  const Block blocks[] = {{{-10, 1, -20}, {6, 2, 3}, 0}, {{10, 1, -20}, {6, 2, 3}, 0}, {{0, 1, 0}, {4, 2, 4}, 45},
                          {{-10, 1, 20}, {6, 2, 3}, 0},  {{10, 1, 20}, {6, 2, 3}, 0},  {{-16, 1, 0}, {2, 2, 8}, 20}};
  GameObject& layout = GameObject::Create("Layout");
  for (const Block& b : blocks) {
    GameObject& block = GameObject::Create("Block", &layout.transform());
    block.transform().SetPosition(b.Centre);
    block.transform().SetRotation(glm::angleAxis(glm::radians(b.YawDegrees), glm::vec3(0, 1, 0)));
    block.transform().SetLocalScale(b.Size);
    block.AddComponent<MeshRenderer>().Mesh = "Cube";
    block.AddComponent<NavMeshObstacle>();
  }
  return surface;
}

// Two armies of half `count` each, walking at each other from the ends of the arena.
std::vector<NavMeshAgent*> Armies(int count) {
  GameObject& holder = GameObject::Create("UnitsHolder");
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < count; ++i) {
    const bool north = i % 2 == 0;
    const float x = -17.0f + static_cast<float>((i / 2) % 18) * 2.0f;
    const float row = static_cast<float>(i / 36) * 1.5f;
    GameObject& unit = GameObject::Create("Unit", &holder.transform());
    unit.transform().SetPosition(glm::vec3(x, 0, north ? -END_Z + row : END_Z - row));
    for (int p = 0; p < PARTS_PER_UNIT; ++p)
      GameObject::Create("Part", &unit.transform()).transform().SetLocalPosition(glm::vec3(0, 0.2f * p, 0));
    NavMeshAgent& agent = unit.AddComponent<NavMeshAgent>();
    agent.SetDestination(glm::vec3(x, 0, north ? END_Z : -END_Z));
    agents.push_back(&agent);
  }
  return agents;
}

// Sends every unit that has arrived back to the other end.
void TurnRound(const std::vector<NavMeshAgent*>& agents) {
  for (NavMeshAgent* agent : agents) {
    if (agent->hasPath()) continue;
    const glm::vec3 p = agent->transform().Position();
    agent->SetDestination(glm::vec3(p.x, 0, p.z < 0.0f ? END_Z : -END_Z));
  }
}

void BM_NavSystemAdvance(benchmark::State& state) {
  Engine engine;
  Arena().BuildNavMesh();
  const std::vector<NavMeshAgent*> agents = Armies(static_cast<int>(state.range(0)));
  NavigationSystem& system = engine.Service<NavigationSystem>();
  // Let the armies get going first, so the measured frames are mid-battle.
  for (int frame = 0; frame < 120; ++frame) {
    engine.Step(FRAME);
    TurnRound(agents);
  }
  using Clock = std::chrono::steady_clock;
  double advanceSeconds = 0.0;
  double updateSeconds = 0.0;
  for (auto _ : state) {
    const auto start = Clock::now();
    system.Advance(engine);
    const double advance = std::chrono::duration<double>(Clock::now() - start).count();
    advanceSeconds += advance;
    updateSeconds += system.Mesh().LastCrowdSeconds();
    state.SetIterationTime(advance);
    TurnRound(agents);
  }
  state.counters["agents"] = static_cast<double>(agents.size());
  state.counters["update_us"] = benchmark::Counter(updateSeconds * 1e6, benchmark::Counter::kAvgIterations);
  state.counters["advance_per_update"] = updateSeconds > 0.0 ? advanceSeconds / updateSeconds : 0.0;
}
BENCHMARK(BM_NavSystemAdvance)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A whole battle step as the units need it: 200 walking agents with a capsule each on the "Unit"
// layer, the bomb's two trigger zones in the middle, and 60 ray casts from the camera onto the
// ground (the drawing finger and the gunners' lines of fire), all inside the frame. Reported against
// DetourCrowd's own update of the same agents inside the same step. No unit logic: the real game's
// step is GameBattleStep.
class RayCaster : public Behaviour {
 public:
  int Hits = 0;
  void Update() override {
    const glm::vec3 camera(0, 38, -62);
    for (int i = 0; i < 60; ++i) {
      const glm::vec3 ground(-18.0f + 0.6f * static_cast<float>(i), 0, -40.0f + 1.3f * static_cast<float>(i));
      Hits += Physics::Raycast(camera, ground - camera, INFINITY, LayerMask::GetMask("Unit", "SpawnArea")) ? 1 : 0;
    }
  }
};

void BM_BattleStepAgainstCrowd(benchmark::State& state) {
  Engine engine;
  Arena().BuildNavMesh();
  const std::vector<NavMeshAgent*> agents = Armies(static_cast<int>(state.range(0)));
  const int unitLayer = LayerMask::NameToLayer("Unit");
  for (NavMeshAgent* agent : agents) {
    agent->gameObject()->SetLayer(unitLayer < 0 ? 0 : unitLayer);
    auto& capsule = agent->gameObject()->AddComponent<CapsuleCollider>();
    capsule.Radius = 0.5f;
    capsule.Height = 2.0f;
  }
  GameObject& bomb = GameObject::Create("Bomb");
  for (float radius : {6.0f, 3.0f}) {
    auto& zone = GameObject::Create("Zone", &bomb.transform()).AddComponent<SphereCollider>();
    zone.Radius = radius;
    zone.IsTrigger = true;
  }
  RayCaster& rays = GameObject::Create("Rays").AddComponent<RayCaster>();
  NavigationSystem& system = engine.Service<NavigationSystem>();
  for (int frame = 0; frame < 120; ++frame) {
    engine.Step(FRAME);
    TurnRound(agents);
  }
  rays.Hits = 0;
  using Clock = std::chrono::steady_clock;
  double stepSeconds = 0.0;
  double updateSeconds = 0.0;
  for (auto _ : state) {
    const auto start = Clock::now();
    engine.Step(FRAME);
    const double step = std::chrono::duration<double>(Clock::now() - start).count();
    stepSeconds += step;
    updateSeconds += system.Mesh().LastCrowdSeconds();
    state.SetIterationTime(step);
    TurnRound(agents);
  }
  state.counters["ray_hits_per_frame"] = benchmark::Counter(rays.Hits, benchmark::Counter::kAvgIterations);
  state.counters["crowd_update_us"] = benchmark::Counter(updateSeconds * 1e6, benchmark::Counter::kAvgIterations);
  state.counters["step_per_crowd_update"] = updateSeconds > 0.0 ? stepSeconds / updateSeconds : 0.0;
}
BENCHMARK(BM_BattleStepAgainstCrowd)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The arena's surface built again with one block moved each time: a layout never seen before (on the
// floor the mesh keeps), as a level start with a new layout is.
void BM_NavSurfaceRebuild(benchmark::State& state) {
  Engine engine;
  NavMeshSurface& surface = Arena();
  Transform& moved = SceneManager::GetActiveScene().Find("Layout/Block")->transform();
  float x = -10.0f;
  for (auto _ : state) {
    x += 0.01f;
    moved.SetPosition(glm::vec3(x, 1, -20));
    benchmark::DoNotOptimize(surface.BuildNavMesh());
  }
}
BENCHMARK(BM_NavSurfaceRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
