// A battle frame through the engine: 100 walking units of the sample humanoid, each with a health bar
// on a world canvas, on the ground under the battle camera and the sun, with a small HUD on top.
//
//   DescribeBattleFrame  the render system describing that frame from the scene, without a GPU: its
//                        cost and the heap allocations it makes once settled ("allocs/frame")
//   EngineBattleFrame    whole engine frames drawn at 540x960 by the machine's GL (Mesa's software
//                        renderer, offscreen, on a machine without a GPU), against empty frames of the
//                        same engine setup in the same run: "ratio" is what to watch; "draw_calls",
//                        "triangles", "instances" and "ui_items" do not depend on the machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "bench/support/AllocationCounter.h"
#include "bench/support/OffscreenPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/platform/sdl/DesktopPlayer.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/RenderResources.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
constexpr int UNITS = 100;
constexpr double FRAME = 1.0 / 60.0;

RectTransform& Rect(GameObject& g) { return static_cast<RectTransform&>(g.transform()); }

GameObject& UiElement(const char* name, Transform& parent, glm::vec2 size, glm::vec2 at) {
  GameObject& g = GameObject::Create(name, &parent, std::make_unique<RectTransform>());
  Rect(g).SizeDelta = size;
  g.transform().SetLocalPosition({at, 0});
  return g;
}

// The camera, the sun and the ground of the battle scene.
void Stage(Material& ground) {
  GameObject& camera = GameObject::Create("Main Camera");
  camera.transform().SetPosition({0, 38, -62});
  camera.transform().SetEulerAngles({35, 0, 0});
  Camera& c = camera.AddComponent<Camera>();
  c.FieldOfView = 45;
  c.FarClipPlane = 300;
  GameObject& sun = GameObject::Create("Sun");
  sun.transform().SetEulerAngles({50, -30, 0});
  sun.AddComponent<Light>();
  ground.Tint = {0.45f, 0.68f, 0.33f, 1};
  GameObject& field = GameObject::Create("Ground");
  field.transform().SetLocalScale({4, 1, 10});
  MeshRenderer& plane = field.AddComponent<MeshRenderer>();
  plane.Mesh = "Plane";
  plane.Materials = {Ref<Material>(&ground)};
  plane.CastShadows = false;
}

void Units() {
  auto& controller = Engine::Current().Service<AssetDatabase>().Load<AnimatorController>("animators/unit.controller");
  for (int i = 0; i < UNITS; ++i) {
    const bool player = i < UNITS / 2;
    GameObject& unit = GameObject::Create("Unit");
    unit.transform().SetPosition(
        {static_cast<float>(i % 10) * 3.0f - 13.5f, 0.0f, static_cast<float>(i / 10) * 8.0f - 40.0f});
    unit.transform().SetEulerAngles({0, player ? 0.0f : 180.0f, 0});
    Animator& animator = unit.AddComponent<Animator>();
    animator.Controller = &controller;
    animator.SetFloat("Velocity", 3.0f);
    ModelRenderer& model = unit.AddComponent<ModelRenderer>();
    model.Model = "models/humanoid.json";
    model.TeamColor = player ? Color{0.2f, 0.4f, 1, 1} : Color{1, 0.25f, 0.2f, 1};
    model.Clips = {{"Walk", "models/walk.json"}};

    GameObject& bar = GameObject::Create("Health", &unit.transform(), std::make_unique<RectTransform>());
    bar.AddComponent<Canvas>().Mode = Canvas::RenderMode::WorldSpace;
    bar.transform().SetLocalPosition({0, 2.3f, 0});
    bar.transform().SetLocalScale(glm::vec3(0.01f));
    Rect(bar).SizeDelta = {100, 14};
    UiElement("Back", bar.transform(), {100, 14}, {0, 0}).AddComponent<Image>().Tint = {0, 0, 0, 0.6f};
    Image& fill = UiElement("Fill", bar.transform(), {96, 10}, {0, 0}).AddComponent<Image>();
    fill.Tint = model.TeamColor;
    fill.ImageType = Image::Type::Filled;
    fill.SetFillAmount(0.3f + 0.007f * static_cast<float>(i));
  }
}

void Hud() {
  GameObject& canvas = GameObject::Create("HUD", nullptr, std::make_unique<RectTransform>());
  canvas.AddComponent<Canvas>();
  UiElement("Top", canvas.transform(), {1080, 160}, {0, 880}).AddComponent<Image>().Tint = {0, 0, 0, 0.4f};
  Text& gold = UiElement("Gold", canvas.transform(), {300, 100}, {-300, 880}).AddComponent<Text>();
  gold.SetText("1,250");
  Text& level = UiElement("Level", canvas.transform(), {400, 100}, {0, 880}).AddComponent<Text>();
  level.SetText("LEVEL 7");
  for (int i = 0; i < 3; ++i)
    UiElement("Card", canvas.transform(), {240, 300}, {static_cast<float>(i - 1) * 300.0f, -760}).AddComponent<Image>();
}

// Handles without a GPU: every shape and image gets one.
class NoGpu : public RenderResources {
 public:
  MeshHandle ShapeMesh(std::string_view) override { return MeshHandle{100, 1}; }
  TextureHandle Texture(std::string_view) override { return TextureHandle{1, 1}; }
  glm::ivec2 TextureSize(TextureHandle) const override { return {64, 64}; }
  TextureHandle ParticleTexture() override { return {}; }
  const std::string* ShaderSource(std::string_view) override { return nullptr; }
};

void DescribeBattleFrame(benchmark::State& state) {
  Engine engine;
  Screen::SetSize(WIDTH, HEIGHT);
  Material ground;
  Stage(ground);
  Units();
  Hud();
  NoGpu resources;
  RenderSystem& render = engine.Service<RenderSystem>();
  for (int i = 0; i < 10; ++i) {
    engine.Step(FRAME);
    render.BuildFrame(resources);
  }
  bench_support::AllocationScope allocations;
  int64_t frames = 0;
  size_t items = 0;
  for (auto _ : state) {
    const RenderFrame& frame = render.BuildFrame(resources);
    items = frame.Meshes.size() + frame.Ui.size();
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(allocations.Count()) / static_cast<double>(frames);
  state.counters["items"] = static_cast<double>(items);
}

void EngineBattleFrame(benchmark::State& state) {
  const std::unique_ptr<DesktopPlayer> player = bench_support::OpenOffscreenPlayer(state);
  if (!player) return;
  FrameRenderer& gpu = player->Renderer();
  SdlWindow& window = player->Window();
  EngineOptions options;
  options.HasScreen = true;
  Material ground;
  // The empty frame: the same camera and sun, nothing to see.
  auto empty = std::make_unique<Engine>(options);
  Screen::SetSize(WIDTH, HEIGHT);
  empty->Service<RenderSystem>().AttachRenderer(&gpu);
  GameObject::Create("Main Camera").AddComponent<Camera>();
  GameObject::Create("Sun").AddComponent<Light>();
  auto battle = std::make_unique<Engine>(options);
  Screen::SetSize(WIDTH, HEIGHT);
  battle->Service<RenderSystem>().AttachRenderer(&gpu);
  Stage(ground);
  Units();
  Hud();
  for (int i = 0; i < 10; ++i) battle->Step(FRAME);

  using Clock = std::chrono::steady_clock;
  double emptySeconds = 0.0, fullSeconds = 0.0;
  FrameStats stats;
  for (auto _ : state) {
    const auto a = Clock::now();
    empty->Step(FRAME);
    gpu.WaitIdle();
    window.SwapBuffers();
    const auto b = Clock::now();
    battle->Step(FRAME);
    gpu.WaitIdle();
    window.SwapBuffers();
    const auto c = Clock::now();
    stats = gpu.Stats();
    emptySeconds += std::chrono::duration<double>(b - a).count();
    const double full = std::chrono::duration<double>(c - b).count();
    fullSeconds += full;
    state.SetIterationTime(full);
  }
  // To see what was measured: QUORVEL_BENCH_SCREENSHOT=/tmp/battle.png writes the last battle frame.
  if (const char* shot = std::getenv("QUORVEL_BENCH_SCREENSHOT")) gpu.Screenshot(shot);
  const double n = static_cast<double>(state.iterations());
  state.counters["empty_ms"] = 1e3 * emptySeconds / n;
  state.counters["full_ms"] = 1e3 * fullSeconds / n;
  state.counters["ratio"] = fullSeconds / emptySeconds;
  state.counters["draw_calls"] = stats.DrawCalls();
  state.counters["triangles"] = static_cast<double>(stats.Triangles());
  state.counters["instances"] = stats.MeshInstances;
  state.counters["ui_items"] = static_cast<double>(battle->Service<RenderSystem>().LastFrame().Ui.size());
  battle.reset();
  empty.reset();
}

}  // namespace

BENCHMARK(DescribeBattleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(EngineBattleFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
