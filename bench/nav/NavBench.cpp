#include "engine/nav/NavMesh.h"
#include "engine/nav/internal/NavTileBuilder.h"

#include <benchmark/benchmark.h>

#include <glm/trigonometric.hpp>

#include <array>
#include <memory>
#include <vector>

using engine::NavGeometry;
using engine::NavMesh;
using engine::NavObstacle;

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr float FIELD_WIDTH = 40.0f;
constexpr float FIELD_LENGTH = 100.0f;

// The battle field as a level lays it out: 40 x 100 ground and a handful of obstacles.
NavGeometry BattleField(engine::NavPartition partition = engine::NavPartition::Watershed) {
  NavGeometry geometry;
  geometry.SourceName = "bench battle field";
  geometry.Settings.Partition = partition;
  const std::array<glm::vec3, 4> corners = {glm::vec3(0, 0, 0), glm::vec3(0, 0, FIELD_LENGTH),
                                            glm::vec3(FIELD_WIDTH, 0, FIELD_LENGTH), glm::vec3(FIELD_WIDTH, 0, 0)};
  const std::array<std::uint32_t, 6> indices = {0, 1, 2, 0, 2, 3};
  geometry.AddTriangles(corners, indices);
  geometry.AddObstacle(NavObstacle::Box(glm::vec3(10, 1, 30), glm::vec3(3, 1, 1.5f)));
  geometry.AddObstacle(NavObstacle::Box(glm::vec3(30, 1, 30), glm::vec3(3, 1, 1.5f)));
  geometry.AddObstacle(NavObstacle::Box(glm::vec3(20, 1, 50), glm::vec3(2, 1, 2), glm::radians(45.0f)));
  geometry.AddObstacle(NavObstacle::Box(glm::vec3(10, 1, 70), glm::vec3(3, 1, 1.5f)));
  geometry.AddObstacle(NavObstacle::Box(glm::vec3(30, 1, 70), glm::vec3(3, 1, 1.5f)));
  geometry.AddObstacle(NavObstacle::Box(glm::vec3(4, 1, 50), glm::vec3(1, 1, 4), glm::radians(20.0f)));
  return geometry;
}

// A build from scratch, the arena never seen before: Recast from the ground's triangles to the tile.
void BM_NavRebuildBattleField(benchmark::State& state) {
  const auto partition = static_cast<engine::NavPartition>(state.range(0));
  const NavGeometry geometry = BattleField(partition);
  for (auto _ : state) benchmark::DoNotOptimize(engine::NavTileBuilder::Build(geometry));
  state.SetLabel(partition == engine::NavPartition::Watershed  ? "watershed"
                 : partition == engine::NavPartition::Monotone ? "monotone"
                                                               : "layers");
}
BENCHMARK(BM_NavRebuildBattleField)
    ->Arg(static_cast<int>(engine::NavPartition::Watershed))
    ->Arg(static_cast<int>(engine::NavPartition::Monotone))
    ->Arg(static_cast<int>(engine::NavPartition::Layers))
    ->Unit(benchmark::kMillisecond);

// A new obstacle layout on an arena whose floor was built before: only the carving and what follows.
void BM_NavBuildLayoutOnKeptFloor(benchmark::State& state) {
  const NavGeometry geometry = BattleField();
  std::unique_ptr<engine::NavTileBuild> stopped;
  const std::shared_ptr<const engine::NavGroundField> ground = engine::NavTileBuilder::Ground(geometry, stopped);
  for (auto _ : state) benchmark::DoNotOptimize(engine::NavTileBuilder::FromGround(geometry, *ground));
}
BENCHMARK(BM_NavBuildLayoutOnKeptFloor)->Unit(benchmark::kMillisecond);

// A layout that comes back: the mesh takes a copy of the tile it kept.
void BM_NavBuildLayoutSeenBefore(benchmark::State& state) {
  const NavGeometry geometry = BattleField();
  NavMesh mesh;
  mesh.Build(geometry);
  for (auto _ : state) benchmark::DoNotOptimize(mesh.Build(geometry));
  state.counters["fresh_builds"] = static_cast<double>(mesh.FreshBuilds());
}
BENCHMARK(BM_NavBuildLayoutSeenBefore)->Unit(benchmark::kMillisecond);

// Two armies of 100 walk at each other and through each other, turning round at the ends.
void BM_NavCrowdUpdate(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  NavMesh mesh;
  mesh.Build(BattleField());
  std::vector<engine::NavAgentId> agents;
  std::vector<bool> northbound;
  for (int i = 0; i < count; ++i) {
    const bool north = i % 2 == 0;
    const float x = 2.0f + static_cast<float>((i / 2) % 18) * 2.0f;
    const float z = north ? 3.0f + static_cast<float>(i / 36) * 1.5f : 97.0f - static_cast<float>(i / 36) * 1.5f;
    agents.push_back(mesh.AddAgent(glm::vec3(x, 0, z)));
    northbound.push_back(north);
    mesh.SetDestination(agents.back(), glm::vec3(x, 0, north ? 95.0f : 5.0f));
  }
  // Let the armies get going first, so the measured frames are mid-battle.
  for (int frame = 0; frame < 120; ++frame) mesh.Update(FRAME);
  for (auto _ : state) {
    mesh.Update(FRAME);
    for (std::size_t i = 0; i < agents.size(); ++i) {
      if (mesh.HasDestination(agents[i])) continue;
      northbound[i] = !northbound[i];
      const glm::vec3 p = *mesh.Position(agents[i]);
      mesh.SetDestination(agents[i], glm::vec3(p.x, 0, northbound[i] ? 95.0f : 5.0f));
    }
  }
  state.counters["agents"] = static_cast<double>(count);
}
BENCHMARK(BM_NavCrowdUpdate)->Arg(200)->Arg(512)->Unit(benchmark::kMicrosecond);

// A gunner asks for a complete path to the bomb every frame.
void BM_NavCalculatePathAcrossField(benchmark::State& state) {
  NavMesh mesh;
  mesh.Build(BattleField());
  for (auto _ : state) benchmark::DoNotOptimize(mesh.CalculatePath(glm::vec3(20, 0, 3), glm::vec3(20, 0, 97)));
}
BENCHMARK(BM_NavCalculatePathAcrossField)->Unit(benchmark::kMicrosecond);

void BM_NavSampleClosest(benchmark::State& state) {
  NavMesh mesh;
  mesh.Build(BattleField());
  for (auto _ : state) benchmark::DoNotOptimize(mesh.SampleClosest(glm::vec3(17, 10, 33), 50.0f));
}
BENCHMARK(BM_NavSampleClosest)->Unit(benchmark::kMicrosecond);

}  // namespace
