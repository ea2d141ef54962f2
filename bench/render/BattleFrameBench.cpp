// Cost of a battle frame at 540x960 under the software GL of the machine (Mesa llvmpipe, offscreen):
// 100 walking units of about ten parts each on the ground, lit with shadows, against an empty frame of
// the same size drawn in the same run. The ratio is what to watch; absolute times depend on the CPU.
#include "bench/support/OffscreenPlayer.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/geometry/MeshBuilder.h"
#include "engine/platform/sdl/DesktopPlayer.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Model.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <chrono>
#include <cstdlib>

namespace {

using namespace engine;

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
constexpr int UNITS = 100;

RenderFrame BattleCamera() {
  RenderFrame frame;
  frame.Camera.View = glm::lookAt(glm::vec3(0, 38, -62), glm::vec3(0, 0, -8), glm::vec3(0, 1, 0));
  frame.Camera.Projection = glm::perspective(glm::radians(45.0f), static_cast<float>(WIDTH) / HEIGHT, 0.5f, 200.0f);
  frame.Camera.ViewportSize = {WIDTH, HEIGHT};
  frame.Camera.ClearColour = {0.45f, 0.7f, 0.9f, 1.0f};
  return frame;
}

void BattleFrame(benchmark::State& state) {
  const std::unique_ptr<DesktopPlayer> player = bench_support::OpenOffscreenPlayer(state);
  if (!player) return;
  FrameRenderer& renderer = player->Renderer();
  SdlWindow& window = player->Window();
  Model model;
  AnimationClip walk;
  try {
    const AssetDatabase assets;
    model = Model::Load(assets, "models/humanoid.json");
    walk = AnimationClip::Load(assets, "models/walk.json");
  } catch (const ContentError& e) {
    state.SkipWithError(e.what());
    return;
  }
  const ClipBinding binding = model.Bind(walk);
  const MeshHandle ground = renderer.UploadMesh(MeshBuilder::Plane(40, 100, 8, 20), "battlefield");

  const RenderFrame empty = BattleCamera();
  std::vector<PartTransform> pose;
  std::vector<PartPose> sample;
  double emptySeconds = 0.0;
  double fullSeconds = 0.0;
  float time = 0.0f;
  using Clock = std::chrono::steady_clock;

  for (auto _ : state) {
    const auto a = Clock::now();
    renderer.Draw(empty);
    renderer.WaitIdle();
    window.SwapBuffers();
    const auto b = Clock::now();

    // The full frame includes posing the units, as the game's frame would.
    RenderFrame frame = BattleCamera();
    MeshInstance field;
    field.Mesh = ground;
    field.Material.BaseColour = {0.42f, 0.62f, 0.3f, 1.0f};
    field.Material.CastsShadow = false;
    frame.Meshes.push_back(field);
    time += 1.0f / 60.0f;
    for (int i = 0; i < UNITS; ++i) {
      pose = model.RestPose();
      walk.Sample(time + 0.07f * static_cast<float>(i), sample);
      model.ApplyClip(binding, sample, pose);
      const bool player = i < UNITS / 2;
      const glm::vec3 at{static_cast<float>(i % 10) * 3.0f - 13.5f, 0.0f, static_cast<float>(i / 10) * 8.0f - 40.0f};
      const glm::mat4 world =
          glm::rotate(glm::translate(glm::mat4(1.0f), at), player ? 0.0f : 3.14159f, glm::vec3(0, 1, 0));
      model.AppendInstances(world, pose, player ? glm::vec4(0.2f, 0.4f, 1, 1) : glm::vec4(1, 0.25f, 0.2f, 1),
                            frame.Meshes);
    }
    renderer.Draw(frame);
    renderer.WaitIdle();
    window.SwapBuffers();
    const auto c = Clock::now();

    emptySeconds += std::chrono::duration<double>(b - a).count();
    const double full = std::chrono::duration<double>(c - b).count();
    fullSeconds += full;
    state.SetIterationTime(full);
  }
  // To see what was measured: QUORVEL_BENCH_SCREENSHOT=/tmp/battle.png writes the last full frame.
  if (const char* shot = std::getenv("QUORVEL_BENCH_SCREENSHOT")) renderer.Screenshot(shot);
  const double n = static_cast<double>(state.iterations());
  const FrameStats& stats = renderer.Stats();
  state.counters["empty_ms"] = 1e3 * emptySeconds / n;
  state.counters["full_ms"] = 1e3 * fullSeconds / n;
  state.counters["ratio"] = fullSeconds / emptySeconds;
  state.counters["draw_calls"] = stats.DrawCalls();
  state.counters["shadow_calls"] = stats.Shadow.DrawCalls;
  state.counters["triangles"] = static_cast<double>(stats.Triangles());
  state.counters["instances"] = stats.MeshInstances;
}

BENCHMARK(BattleFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
