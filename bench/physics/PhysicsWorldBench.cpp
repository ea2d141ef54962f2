// One battle frame of collision work: 200 unit capsules walking over a ground mesh, the bomb's two
// trigger zones, and 60 ray casts (drawing-input rays from the camera and gunner lines of fire).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

constexpr int UNIT = 9;
constexpr int SPAWN_AREA = 10;
constexpr int UNIT_COUNT = 200;
constexpr int RAY_COUNT = 60;
constexpr float FIELD_HALF_WIDTH = 15.0f;
constexpr float FIELD_HALF_LENGTH = 30.0f;

struct Battle {
  PhysicsWorld World;
  std::vector<glm::vec3> GroundVertices;
  std::vector<std::uint32_t> GroundIndices;
  std::vector<ColliderId> Units;
  ColliderId BombRange, WallKiller;
  float Time = 0.0f;
  std::int64_t Hits = 0;
  std::int64_t Events = 0;

  // The 30 x 60 ground is cut into quads of `cell` world units: 1 gives a worst case of 3,600
  // triangles under the units and triggers, 30 a flat arena of four triangles.
  explicit Battle(int cell = 1) {
    const int columns = static_cast<int>(2 * FIELD_HALF_WIDTH) / cell;
    const int rows = static_cast<int>(2 * FIELD_HALF_LENGTH) / cell;
    for (int z = 0; z <= rows; ++z) {
      for (int x = 0; x <= columns; ++x) {
        GroundVertices.emplace_back(static_cast<float>(x * cell) - FIELD_HALF_WIDTH, 0.0f,
                                    static_cast<float>(z * cell) - FIELD_HALF_LENGTH);
      }
    }
    for (int z = 0; z < rows; ++z) {
      for (int x = 0; x < columns; ++x) {
        const auto corner = static_cast<std::uint32_t>(z * (columns + 1) + x);
        const auto above = corner + static_cast<std::uint32_t>(columns + 1);
        GroundIndices.insert(GroundIndices.end(), {corner, above, corner + 1, corner + 1, above, above + 1});
      }
    }
    ColliderDesc ground = ColliderDesc::TriangleMesh(GroundVertices, GroundIndices);
    ground.Layer = SPAWN_AREA;
    World.AddCollider(ground);

    for (int i = 0; i < UNIT_COUNT; ++i) {
      ColliderDesc body = ColliderDesc::Capsule(0.4f, 1.8f);
      body.Center = {0, 0.9f, 0};
      body.Layer = UNIT;
      body.Pose.Position = UnitPosition(i, 0.0f);
      Units.push_back(World.AddCollider(body));
    }
    ColliderDesc range = ColliderDesc::Sphere(3.0f);
    range.IsTrigger = true;
    BombRange = World.AddCollider(range);
    ColliderDesc killer = ColliderDesc::Box({1.5f, 1.0f, 1.5f});
    killer.IsTrigger = true;
    killer.Pose.Position = {0, 1, 0};
    WallKiller = World.AddCollider(killer);
  }

  // Units walk back and forth along the field's long axis, through the bomb at the centre.
  static glm::vec3 UnitPosition(int i, float t) {
    const float lane = (static_cast<float>(i % 20) - 9.5f) * 1.4f;
    const float phase = static_cast<float>(i) * 0.37f;
    return {lane * 0.5f, 0.0f, std::sin(t * 0.5f + phase) * (FIELD_HALF_LENGTH - 2.0f)};
  }

  void Frame() {
    Time += 1.0f / 60.0f;
    for (int i = 0; i < UNIT_COUNT; ++i) World.SetPose(Units[i], ColliderPose(UnitPosition(i, Time)));

    World.UpdateTriggers();
    Events += static_cast<std::int64_t>(World.TriggerEvents().size());
    World.ClearTriggerEvents();

    const glm::vec3 camera(0, 25, -35);
    for (int r = 0; r < RAY_COUNT / 2; ++r) {
      // Drawing input: unlimited, all layers, triggers ignored.
      const glm::vec3 target(std::sin(Time + r) * 10.0f, 0.0f, std::cos(Time * 0.7f + r) * 25.0f);
      if (World.Raycast(camera, target - camera)) ++Hits;
      // A gunner's line of fire: raised 1 unit, to another unit, against "SpawnArea" only.
      const glm::vec3 from = UnitPosition(r, Time) + glm::vec3(0, 1, 0);
      const glm::vec3 to = UnitPosition(UNIT_COUNT - 1 - r, Time) + glm::vec3(0, 1, 0);
      if (World.Raycast(from, to - from, glm::distance(from, to), LayerBit(SPAWN_AREA))) ++Hits;
    }
  }
};

void BM_PhysicsBattleFrame(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)));
  for (auto _ : state) battle.Frame();
  state.counters["rays_hit_per_frame"] =
      benchmark::Counter(static_cast<double>(battle.Hits) / static_cast<double>(state.iterations()));
  state.counters["trigger_events"] = benchmark::Counter(static_cast<double>(battle.Events));
}
BENCHMARK(BM_PhysicsBattleFrame)->ArgName("ground_cell")->Arg(1)->Arg(30)->Unit(benchmark::kMicrosecond);

// The parts of the frame alone, to see where the time goes.
void BM_PhysicsMove200Capsules(benchmark::State& state) {
  Battle battle;
  for (auto _ : state) {
    battle.Time += 1.0f / 60.0f;
    for (int i = 0; i < UNIT_COUNT; ++i) {
      battle.World.SetPose(battle.Units[i], ColliderPose(Battle::UnitPosition(i, battle.Time)));
    }
    battle.World.UpdateTriggers();  // brings the bounding boxes up to date, as the frame does
    battle.World.ClearTriggerEvents();
  }
}
BENCHMARK(BM_PhysicsMove200Capsules)->Unit(benchmark::kMicrosecond);

void BM_PhysicsTwoTriggersStill(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)));
  battle.Frame();
  for (auto _ : state) {
    battle.World.UpdateTriggers();
    battle.World.ClearTriggerEvents();
  }
}
BENCHMARK(BM_PhysicsTwoTriggersStill)->ArgName("ground_cell")->Arg(1)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_PhysicsSixtyRays(benchmark::State& state) {
  Battle battle;
  battle.Frame();
  const glm::vec3 camera(0, 25, -35);
  for (auto _ : state) {
    for (int r = 0; r < RAY_COUNT; ++r) {
      const glm::vec3 target(std::sin(static_cast<float>(r)) * 10.0f, 0.0f, std::cos(r * 0.7f) * 25.0f);
      benchmark::DoNotOptimize(battle.World.Raycast(camera, target - camera));
    }
  }
}
BENCHMARK(BM_PhysicsSixtyRays)->Unit(benchmark::kMicrosecond);

}  // namespace
