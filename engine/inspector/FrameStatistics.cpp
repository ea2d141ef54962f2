/*
 * Measures how long the steps of a frame take, by placing one system first and one last in every
 * hook. Both write clock readings into the same notes, and the last system's FrameEnd turns these
 * into durations. Watch must run before SetTiming, which does nothing without an engine. Last then
 * copies the figures of the latest closed frame and adds the renderer's draw counts, and Line
 * prints them as one line of text.
 */
#include "engine/inspector/FrameStatistics.h"

#include <chrono>
#include <climits>
#include <cstdio>

#include "engine/core/EngineSystem.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"

namespace engine {

namespace {

using SteadyClock = std::chrono::steady_clock;

// The notes of one frame: when each hook's first system and last system ran.
struct StepNotes {
  enum Hook { FRAME_START, PHYSICS, BEFORE_UPDATE, ADVANCE, RENDER, FRAME_END, HOOKS };
  SteadyClock::time_point first[HOOKS], last[HOOKS];
  bool rendered = false;
  bool on = false;
  std::array<double, FrameStatistics::STEPS> stepMs{};
  double totalMs = 0;
  uint64_t allocationsAtStart = 0, allocations = 0;
  std::function<uint64_t()> count;

  static double Ms(SteadyClock::time_point a, SteadyClock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
  }
  // A hook's own step runs from its first to its last reading, and a step between hooks from the
  // last reading of one to the first of the next: frame start ending at 2 ms and physics beginning
  // at 5 ms give START 3 ms. The time between PHYSICS and BEFORE_UPDATE belongs to no step, so the
  // steps can add up to less than totalMs.
  void Close() {
    using S = FrameStatistics;
    stepMs[S::FRAME_START] = Ms(first[FRAME_START], last[FRAME_START]);
    stepMs[S::START] = Ms(last[FRAME_START], first[PHYSICS]);
    stepMs[S::PHYSICS] = Ms(first[PHYSICS], last[PHYSICS]);
    stepMs[S::UI_EVENTS] = Ms(first[BEFORE_UPDATE], last[BEFORE_UPDATE]);
    stepMs[S::UPDATE] = Ms(last[BEFORE_UPDATE], first[ADVANCE]);
    stepMs[S::ADVANCE] = Ms(first[ADVANCE], last[ADVANCE]);
    // Without a screen the render hook does not run: late update runs on to the end of the frame.
    const SteadyClock::time_point lateEnd = rendered ? first[RENDER] : first[FRAME_END];
    stepMs[S::LATE_UPDATE] = Ms(last[ADVANCE], lateEnd);
    // Without a render in this frame the RENDER readings are not its own, so both steps that use
    // them are set to zero.
    stepMs[S::RENDER] = rendered ? Ms(first[RENDER], last[RENDER]) : 0.0;
    stepMs[S::END_OF_FRAME] = rendered ? Ms(last[RENDER], first[FRAME_END]) : 0.0;
    stepMs[S::FRAME_END] = Ms(first[FRAME_END], last[FRAME_END]);
    totalMs = Ms(first[FRAME_START], last[FRAME_END]);
    if (count) allocations = count() - allocationsAtStart;
  }
};

// Runs first in every hook.
class StepTimerFirst : public EngineSystem {
 public:
  StepNotes notes;
  int Order() const override { return INT_MIN; }
  void FrameStart(World&) override {
    if (!notes.on) return;
    if (notes.count) notes.allocationsAtStart = notes.count();
    // Cleared at each timed frame's start, since Render only ever sets it.
    notes.rendered = false;
    Note(StepNotes::FRAME_START);
  }
  void Physics(World&) override { Note(StepNotes::PHYSICS); }
  void BeforeUpdate(World&) override { Note(StepNotes::BEFORE_UPDATE); }
  void Advance(World&) override { Note(StepNotes::ADVANCE); }
  void Render(World&) override {
    notes.rendered = true;
    Note(StepNotes::RENDER);
  }
  void FrameEnd(World&) override { Note(StepNotes::FRAME_END); }

 private:
  void Note(StepNotes::Hook hook) {
    if (notes.on) notes.first[hook] = SteadyClock::now();
  }
};

// Runs last in every hook, and closes the frame's notes.
class StepTimerLast : public EngineSystem {
 public:
  // Points into StepTimerFirst, and is null until Watch sets it.
  StepNotes* notes = nullptr;
  int Order() const override { return INT_MAX; }
  void FrameStart(World&) override { Note(StepNotes::FRAME_START); }
  void Physics(World&) override { Note(StepNotes::PHYSICS); }
  void BeforeUpdate(World&) override { Note(StepNotes::BEFORE_UPDATE); }
  void Advance(World&) override { Note(StepNotes::ADVANCE); }
  void Render(World&) override { Note(StepNotes::RENDER); }
  void FrameEnd(World&) override {
    Note(StepNotes::FRAME_END);
    // Must follow the reading above, which Close uses for FRAME_END and the total.
    if (notes && notes->on) notes->Close();
  }

 private:
  void Note(StepNotes::Hook hook) {
    if (notes && notes->on) notes->last[hook] = SteadyClock::now();
  }
};

}  // namespace

const char* FrameStatistics::StepName(int step) {
  // The order must match the step numbers that index stepMs, as Line pairs the two.
  static const char* const NAMES[STEPS] = {"frame start", "start", "physics", "ui events", "update",
                                           "anim+nav",    "late",  "render",  "end",       "saving"};
  return step >= 0 && step < STEPS ? NAMES[step] : "?";
}

void FrameStatistics::Watch(Engine& e, std::function<uint64_t()> allocationCount,
                            std::function<Figures()> gameFigures) {
  engine = &e;
  allocations = std::move(allocationCount);
  figures = std::move(gameFigures);
  StepNotes& notes = e.Service<StepTimerFirst>().notes;
  notes.count = allocations;
  e.Service<StepTimerLast>().notes = &notes;
}

void FrameStatistics::SetTiming(bool on) {
  // While off, no readings are taken and Last keeps answering the latest closed frame.
  if (engine) engine->Service<StepTimerFirst>().notes.on = on;
}

FrameStatistics::Frame FrameStatistics::Last() const {
  Frame f;
  if (!engine) return f;
  const StepNotes& n = engine->Service<StepTimerFirst>().notes;
  f.stepMs = n.stepMs;
  f.totalMs = n.totalMs;
  f.allocations = n.allocations;
  // Tells a count of zero from a frame where nothing was counted.
  f.allocationsCounted = static_cast<bool>(allocations);
  if (RenderSystem* render = engine->FindService<RenderSystem>())
    if (FrameRenderer* gpu = render->AttachedRenderer()) {
      f.drawCalls = gpu->Stats().DrawCalls();
      f.triangles = gpu->Stats().Triangles();
    }
  return f;
}

std::string FrameStatistics::Line() const {
  const Frame f = Last();
  char text[512];
  int at = std::snprintf(text, sizeof text, "frame %.3f ms (", f.totalMs);
  // snprintf returns the length it wanted, so at can pass the end of the buffer: 500 plus 20 gives
  // 520, which fails the test against 512 before the remaining size could wrap around. The text is
  // then cut short but still terminated.
  for (int s = 0; s < STEPS && at < static_cast<int>(sizeof text); ++s)
    at += std::snprintf(text + at, sizeof text - at, "%s%s %.3f", s ? ", " : "", StepName(s), f.stepMs[s]);
  std::string line(text);
  line += ") | " + std::to_string(f.drawCalls) + " draws, " + std::to_string(f.triangles) + " tris";
  if (f.allocationsCounted) line += ", " + std::to_string(f.allocations) + " allocs";
  for (const auto& [name, value] : GameFigures()) line += " | " + name + " " + value;
  return line;
}

}  // namespace engine
