// The real game's battle: the game booted from assets/ as `quorvel sim` boots it, a level started by
// the autoplay bot, and 100 units of each side from the real templates fighting at the bomb while the
// bot keeps choosing cards and drawing, the computer keeps sending its waves, and the HUD shows it
// all. Whenever either side is down to 80 units the battle is set up again, untimed, so every timed
// frame is a frame of a full battle.
//
//   GameBattleStep   headless engine frames. "step_per_crowd" is the whole step's cost over the
//                    cost of DetourCrowd's own update of the same agents inside that step, in the
//                    same frames; "allocs/frame" counts every heap allocation of the frame (malloc as
//                    well as new, every thread), "allocs/steady_frame" the same over the frames in
//                    which no unit was made (a unit is new objects; everything else is reused).
//   GameBattleFrame  the same frames drawn at 540x960 by the machine's GL (Mesa's llvmpipe,
//                    offscreen, with one rasteriser thread unless LP_NUM_THREADS says otherwise):
//                    "frame_ms" is the whole frame (step, drawing, and waiting for the picture),
//                    "draw_ms" its drawing part, "cpu_ms" the processor time of every thread in it
//                    (steadier than the wall clock on a busy machine); "draw_calls", "ui_draw_calls"
//                    and "triangles" do not depend on the machine. The renderer picks its quality as
//                    the game's does ("full_quality" 0 on a software driver: no shadows, and the
//                    picture drawn at "render_scale" of its width and height);
//                    QUORVEL_RENDER_QUALITY=full measures the full picture there.
//   GameBattleFrameDevPanelClosed  the same with the developer panel over the window, closed,
//                    given its turns around each frame as the desktop loop gives them: its figures
//                    are GameBattleFrame's.
//
// QUORVEL_BENCH_SCREENSHOT=/tmp/battle.png writes the last drawn battle frame, to see what was
// measured.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include <glm/vec3.hpp>

#include "bench/support/AllocationCounter.h"
#include "bench/support/OffscreenPlayer.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/devpanel/DevPanel.h"
#include "engine/devpanel/FrameStatistics.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/platform/sdl/DesktopPlayer.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/LevelWatcher.h"
#include "game/bomb/Bomb.h"
#include "game/core/GameBoot.h"
#include "game/core/GameManager.h"
#include "game/units/EnergyManager.h"
#include "game/units/Unit.h"
#include "game/units/UnitInstantiator.h"
#include "game/units/UnitsManager.h"

namespace {

using namespace quorvel;
using Clock = std::chrono::steady_clock;

constexpr double FRAME = 1.0 / 60.0;
constexpr int LEVEL = 5;
constexpr int UNITS_PER_SIDE = 100;
constexpr int GUNNERS_PER_SIDE = 30;
constexpr size_t REFILL_BELOW = 80;
// Frames the bot may take to get from boot or a result screen into a running level.
constexpr int MAX_FRAMES_TO_PLAY = 60 * 60;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Processor time of the whole process so far, every thread (the GL driver's rasteriser included):
// less disturbed than the wall clock when the machine is busy with other work.
double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Makes units where the game's own creators do, without their energy or spawn delays.
class Spawner : public UnitInstantiator {
 public:
  using UnitInstantiator::CreateUnit;
  void HoldIn(engine::Transform* holder) { UnitsHolder = holder; }
};

// Notes the time of its turn in the render phase: one before every other system, one after them all.
template <int ORDER>
struct RenderMark : engine::EngineSystem {
  Clock::time_point At;
  int Order() const override { return ORDER; }
  void Render(engine::World&) override { At = Clock::now(); }
};
using RenderStart = RenderMark<-1000000>;
using RenderEnd = RenderMark<1000000>;

class GameBattle {
 public:
  // `player`: the window to draw into, or null for a headless engine.
  explicit GameBattle(engine::DesktopPlayer* player) : Bot(AutoplayBot::Make(BotProfile::Expert, {1, false})) {
    engine::EngineOptions options;
    options.Deterministic = true;
    options.HasScreen = player != nullptr;
    Runtime = std::make_unique<engine::Engine>(options);
    if (player) {
      // The screen's size now; the drawing only once the battle is set up, which is quicker.
      player->Attach(*Runtime);
      Runtime->Service<engine::RenderSystem>().AttachRenderer(nullptr);
      Runtime->Service<RenderStart>();
      Runtime->Service<RenderEnd>();
    }
    BootOptions boot;  // no data folder: preferences in memory
    BootGame(boot);
    engine::PlayerPrefs::SetInt("LEVEL", LEVEL);
    engine::PlayerPrefs::Save();
    EnsurePlaying();
    UnitSpawner = &engine::GameObject::Create("BenchSpawner", nullptr).AddComponent<Spawner>();
    for (int i = 0; i < engine::SceneManager::SceneCount(); ++i)
      if (engine::GameObject* holder = engine::SceneManager::GetSceneAt(i)->Find("Gameplay/UnitsHolder"))
        UnitSpawner->HoldIn(&holder->transform());
    Fill();
    if (player) player->Attach(*Runtime);
  }

  engine::Engine& Engine() { return *Runtime; }
  const engine::NavMesh& Nav() { return Runtime->Service<engine::NavigationSystem>().Mesh(); }

  // Untimed: back into a full battle when a side has thinned out or the level has ended.
  bool Refill() {
    UnitsManager& units = *UnitsManager::Instance;
    const bool ended = !Watcher.Playing() || GameManager::Instance->LevelEnd();
    if (!ended && units.PlayerUnits().size() >= REFILL_BELOW && units.AIUnits().size() >= REFILL_BELOW) return false;
    EnsurePlaying();
    Fill();
    return true;
  }

  // What one frame took: the step's time, and the heap allocations of the bot's touches and the step.
  struct FrameCost {
    Clock::duration Step{};
    std::uint64_t Allocations = 0;
  };

  // One frame as the game plays it: the bot's touches, then the step; then the watcher's look at the
  // level, which is the benchmark's and not the game's, so it is not counted.
  FrameCost Frame() {
    FrameCost cost;
    const bench_support::AllocationScope allocations;
    Bot->Tick(Runtime->GetInput());
    const auto start = Clock::now();
    Runtime->Step(FRAME);
    cost.Step = Clock::now() - start;
    cost.Allocations = allocations.Count();
    Watcher.Update();
    return cost;
  }

  size_t UnitCount() const {
    return UnitsManager::Instance->PlayerUnits().size() + UnitsManager::Instance->AIUnits().size();
  }

  // Units made since the last call (the game's, the bot's and the benchmark's).
  int NewUnits() {
    int made = 0;
    for (const auto* side : {&UnitsManager::Instance->PlayerUnits(), &UnitsManager::Instance->AIUnits()})
      for (const engine::Ref<Unit>& unit : *side)
        if (Seen.insert({unit.Slot(), unit.SlotGeneration()}).second) ++made;
    return made;
  }
  // The render phase of the last frame (zero headless).
  double RenderSeconds() {
    if (!Runtime->Options().HasScreen) return 0.0;
    return Seconds(Runtime->Service<RenderEnd>().At - Runtime->Service<RenderStart>().At);
  }

 private:
  void EnsurePlaying() {
    for (int i = 0; i < MAX_FRAMES_TO_PLAY && (!Watcher.Playing() || GameManager::Instance->LevelEnd()); ++i) Frame();
  }

  // Two blocks of 20 by 5 units facing each other across the bomb, a metre apart; then 1.5 s for
  // the computer's units to become ready and both sides to close in.
  void Fill() {
    UnitsManager& units = *UnitsManager::Instance;
    EnergyManager& energy = *EnergyManager::Instance;
    units.RemoveAllUnits();
    Bomb* bomb = units.GetBomb();
    bomb->Reinit();
    const glm::vec3 centre = bomb->transform().Position();
    for (TEAM team : {TEAM::PLAYER, TEAM::AI}) {
      const float side = team == TEAM::PLAYER ? -1.0f : 1.0f;
      for (int i = 0; i < UNITS_PER_SIDE; ++i) {
        const UnitType type = i < GUNNERS_PER_SIDE ? UnitType::GUNNER : UnitType::FIGHTER;
        const glm::vec3 at =
            centre + glm::vec3(-9.5f + static_cast<float>(i % 20), 0, side * (2.5f + static_cast<float>(i / 20)));
        energy.CurrentEnergy = energy.MaxEnergy();
        UnitSpawner->CreateUnit(at, team, units.FindUnitTemplate(type, team), 1);
      }
    }
    for (int i = 0; i < 90; ++i) Frame();
  }

  std::unique_ptr<engine::Engine> Runtime;
  std::unique_ptr<AutoplayBot> Bot;
  LevelWatcher Watcher;
  Spawner* UnitSpawner = nullptr;
  std::set<std::pair<std::uint32_t, std::uint32_t>> Seen;
};

void GameBattleStep(benchmark::State& state) {
  GameBattle battle(nullptr);
  const engine::NavMesh& nav = battle.Nav();
  double stepSeconds = 0, crowdSeconds = 0;
  std::uint64_t allocations = 0, steadyAllocations = 0;
  std::int64_t frames = 0, steadyFrames = 0, refills = 0;
  for (auto _ : state) {
    if (battle.Refill()) ++refills;
    battle.NewUnits();
    const GameBattle::FrameCost cost = battle.Frame();
    const bool madeUnits = battle.NewUnits() > 0;
    const double step = Seconds(cost.Step);
    const std::uint64_t made = cost.Allocations;
    state.SetIterationTime(step);
    stepSeconds += step;
    crowdSeconds += nav.LastCrowdSeconds();
    allocations += made;
    ++frames;
    if (!madeUnits) {
      steadyAllocations += made;
      ++steadyFrames;
    }
  }
  state.counters["step_per_crowd"] = crowdSeconds > 0 ? stepSeconds / crowdSeconds : 0.0;
  state.counters["crowd_us"] = 1e6 * crowdSeconds / static_cast<double>(frames);
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["allocs/steady_frame"] =
      steadyFrames ? static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames) : 0.0;
  state.counters["units"] = static_cast<double>(battle.UnitCount());
  state.counters["refills"] = static_cast<double>(refills);
}

// `panel`: a closed developer panel takes its turns around each frame as the desktop loop gives them.
void BattleFrames(benchmark::State& state, bool panel) {
  setenv("LP_NUM_THREADS", "1", 0);  // before the GL driver starts
  const std::unique_ptr<engine::DesktopPlayer> player = bench_support::OpenOffscreenPlayer(state);
  if (!player) return;
  engine::FrameRenderer& gpu = player->Renderer();
  engine::SdlWindow& window = player->Window();
  GameBattle battle(player.get());
  engine::FrameStatistics statistics;
  std::unique_ptr<engine::DevPanel> closed;
  if (panel)
    closed = std::make_unique<engine::DevPanel>(*player, battle.Engine(), statistics, engine::DevPanel::Settings{});
  double frameSeconds = 0, drawSeconds = 0, processorSeconds = 0;
  std::uint64_t allocations = 0;
  std::int64_t frames = 0;
  engine::FrameStats stats;
  for (auto _ : state) {
    battle.Refill();
    const double processorBefore = ProcessSeconds();
    if (closed && !closed->StepsGame()) state.SkipWithError("a closed developer panel held the game");
    const GameBattle::FrameCost cost = battle.Frame();
    const bench_support::AllocationScope presenting;
    const auto stepped = Clock::now();
    if (closed) closed->Draw(battle.Engine(), *player);
    gpu.WaitIdle();
    window.SwapBuffers();
    const auto shown = Clock::now();
    processorSeconds += ProcessSeconds() - processorBefore;
    allocations += cost.Allocations + presenting.Count();
    const double frame = Seconds(cost.Step) + Seconds(shown - stepped);
    state.SetIterationTime(frame);
    frameSeconds += frame;
    drawSeconds += battle.RenderSeconds() + Seconds(shown - stepped);
    stats = gpu.Stats();
    ++frames;
  }
  if (const char* shot = std::getenv("QUORVEL_BENCH_SCREENSHOT")) gpu.Screenshot(shot);
  const double n = static_cast<double>(frames);
  state.counters["frame_ms"] = 1e3 * frameSeconds / n;
  state.counters["draw_ms"] = 1e3 * drawSeconds / n;
  state.counters["cpu_ms"] = 1e3 * processorSeconds / n;
  state.counters["draw_calls"] = stats.DrawCalls();
  state.counters["ui_draw_calls"] = stats.Ui.DrawCalls;
  state.counters["triangles"] = static_cast<double>(stats.Triangles());
  state.counters["coarser_instances"] = stats.CoarserInstances;
  state.counters["shadow_triangles"] = static_cast<double>(stats.Shadow.Triangles);
  state.counters["instances"] = stats.MeshInstances;
  state.counters["shadow_map"] = stats.ShadowMapSize;
  state.counters["allocs/frame"] = static_cast<double>(allocations) / n;
  state.counters["lp_threads"] = std::atof(std::getenv("LP_NUM_THREADS"));
  state.counters["full_quality"] = gpu.Quality() == engine::RenderQuality::Full ? 1 : 0;
  state.counters["render_scale"] = gpu.RenderScale();
  state.counters["units"] = static_cast<double>(battle.UnitCount());
}

void GameBattleFrame(benchmark::State& state) { BattleFrames(state, false); }
void GameBattleFrameDevPanelClosed(benchmark::State& state) { BattleFrames(state, true); }

}  // namespace

// QUORVEL_BENCH_FRAMES=N runs exactly N timed frames instead of three seconds' worth: two runs of
// different N under `valgrind --tool=callgrind` give the instructions of a frame, whatever the load.
benchmark::internal::Benchmark* Timing(benchmark::internal::Benchmark* b) {
  if (const char* frames = std::getenv("QUORVEL_BENCH_FRAMES")) return b->Iterations(std::atoll(frames));
  return b->MinTime(3.0);
}

BENCHMARK(GameBattleStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply([](auto* b) { Timing(b); });
BENCHMARK(GameBattleFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply([](auto* b) { Timing(b); });
BENCHMARK(GameBattleFrameDevPanelClosed)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply([](auto* b) {
  Timing(b);
});
