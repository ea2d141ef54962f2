// One frame of the test battle with 100 units of each side fighting at the bomb: unit targeting and
// fighting, navigation agents, the bomb's range and wall killer, gunners' projectiles, the drawing
// input's check. Reports the frame's cost and the heap allocations a frame makes ("allocs/frame").
// The battle is set up again, untimed, whenever either side is down to 80 units, so every timed
// frame is a frame of a full battle.
#include <benchmark/benchmark.h>

#include <cstdint>

#include <glm/vec3.hpp>

#include "bench/support/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/runtime/Engine.h"
#include "game/bomb/Bomb.h"
#include "game/core/GameRegistration.h"
#include "game/units/EnergyManager.h"
#include "game/units/UnitInstantiator.h"
#include "game/units/UnitsManager.h"

namespace {

using namespace quorvel;

constexpr double FRAME = 1.0 / 60.0;
constexpr int UNITS_PER_SIDE = 100;
constexpr int GUNNERS_PER_SIDE = 30;
constexpr size_t REFILL_BELOW = 80;

class Spawner : public UnitInstantiator {
 public:
  using UnitInstantiator::CreateUnit;
};

// Two blocks of 20 by 5 units facing each other across the bomb, one unit a metre.
void FillBattle(Spawner& spawner, UnitsManager& units, EnergyManager& energy) {
  units.RemoveAllUnits();
  if (units.GetBomb()) units.GetBomb()->Reinit();
  for (TEAM team : {TEAM::PLAYER, TEAM::AI}) {
    const float side = team == TEAM::PLAYER ? -1.0f : 1.0f;
    for (int i = 0; i < UNITS_PER_SIDE; ++i) {
      const UnitType type = i < GUNNERS_PER_SIDE ? UnitType::GUNNER : UnitType::FIGHTER;
      const glm::vec3 at{-9.5f + static_cast<float>(i % 20), 0, side * (2.5f + static_cast<float>(i / 20))};
      energy.CurrentEnergy = energy.MaxEnergy();
      spawner.CreateUnit(at, team, units.FindUnitTemplate(type, team), 1);
    }
  }
}

void BattleFrameHundredAgainstHundred(benchmark::State& state) {
  engine::Engine engine;
  RegisterGameTypes();
  engine::SceneManager::SetBuildList({"scenes/TestBattle.json"});
  engine::SceneManager::LoadScene(0);
  engine::Scene& scene = engine::SceneManager::GetActiveScene();
  scene.Find("Ground")->GetComponent<engine::NavMeshSurface>()->BuildNavMesh();
  UnitsManager& units = *UnitsManager::Instance;
  EnergyManager& energy = *EnergyManager::Instance;
  auto& spawner = engine::GameObject::Create("Spawner", nullptr).AddComponent<Spawner>();

  auto refill = [&] {
    FillBattle(spawner, units, energy);
    engine.StepSeconds(1.5, FRAME);  // computer units become ready, both sides close in
  };
  refill();
  std::uint64_t allocations = 0;
  std::int64_t frames = 0, refills = 0;
  for (auto _ : state) {
    if (units.PlayerUnits().size() < REFILL_BELOW || units.AIUnits().size() < REFILL_BELOW) {
      state.PauseTiming();
      refill();
      ++refills;
      state.ResumeTiming();
    }
    bench_support::AllocationScope scope;
    engine.Step(FRAME);
    allocations += scope.Count();
    ++frames;
  }
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
  state.counters["refills"] = static_cast<double>(refills);
  state.SetItemsProcessed(frames * 2 * UNITS_PER_SIDE);
}

}  // namespace

BENCHMARK(BattleFrameHundredAgainstHundred)->Unit(benchmark::kMicrosecond);
