/*
 * Measures a frame by bracketing each engine hook between two systems with extreme orders. The
 * first-running system owns the notes and stamps when a hook begins; the last-running one writes
 * through a pointer into the same notes, stamps when it ends, and after the frame's final stamp
 * has them turned into durations. Watch links the two and has to come before SetTiming, which does
 * nothing without an engine. Last copies the finished durations and adds the renderer's counts,
 * and Line formats that copy as text.
 */
#include "engine/devpanel/FrameStatistics.h"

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
  // These values index the time points and differ from FrameStatistics::Step: PHYSICS is 1 here
  // but 2 there, hence the S:: prefix in Close.
  enum Hook { FRAME_START, PHYSICS, BEFORE_UPDATE, ADVANCE, RENDER, FRAME_END, HOOKS };
  SteadyClock::time_point First[HOOKS], Last[HOOKS];
  bool Rendered = false;
  bool On = false;
  std::array<double, FrameStatistics::STEPS> StepMs{};
  double TotalMs = 0;
  uint64_t AllocationsAtStart = 0, Allocations = 0;
  std::function<uint64_t()> Count;

  static double Ms(SteadyClock::time_point a, SteadyClock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
  }
  // A hook's own step runs from its first to its last stamp, and the work between hooks from one
  // hook's last stamp to the next one's first. With BeforeUpdate ending at 3.0 ms and Advance
  // beginning at 7.5 ms, UPDATE is 4.5. The gap between Physics and BeforeUpdate belongs to no
  // step, so the steps can add up to less than TotalMs.
  void Close() {
    using S = FrameStatistics;
    StepMs[S::FRAME_START] = Ms(First[FRAME_START], Last[FRAME_START]);
    StepMs[S::START] = Ms(Last[FRAME_START], First[PHYSICS]);
    StepMs[S::PHYSICS] = Ms(First[PHYSICS], Last[PHYSICS]);
    StepMs[S::UI_EVENTS] = Ms(First[BEFORE_UPDATE], Last[BEFORE_UPDATE]);
    StepMs[S::UPDATE] = Ms(Last[BEFORE_UPDATE], First[ADVANCE]);
    StepMs[S::ADVANCE] = Ms(First[ADVANCE], Last[ADVANCE]);
    // Without a screen the render hook does not run: late update runs on to the end of the frame.
    const SteadyClock::time_point lateEnd = Rendered ? First[RENDER] : First[FRAME_END];
    StepMs[S::LATE_UPDATE] = Ms(Last[ADVANCE], lateEnd);
    StepMs[S::RENDER] = Rendered ? Ms(First[RENDER], Last[RENDER]) : 0.0;
    StepMs[S::END_OF_FRAME] = Rendered ? Ms(Last[RENDER], First[FRAME_END]) : 0.0;
    StepMs[S::FRAME_END] = Ms(First[FRAME_END], Last[FRAME_END]);
    TotalMs = Ms(First[FRAME_START], Last[FRAME_END]);
    if (Count) Allocations = Count() - AllocationsAtStart;
  }
};

// Runs first in every hook.
class StepTimerFirst : public EngineSystem {
 public:
  StepNotes Notes;
  int Order() const override { return INT_MIN; }
  void FrameStart(World&) override {
    if (!Notes.On) return;
    // Counted before the first stamp, as the closing count is taken after the last one, so the
    // callback's own time stays out of the frame.
    if (Notes.Count) Notes.AllocationsAtStart = Notes.Count();
    // Cleared each frame because only the Render hook sets it; otherwise a frame without rendering
    // would use an older frame's render stamps.
    Notes.Rendered = false;
    Note(StepNotes::FRAME_START);
  }
  void Physics(World&) override { Note(StepNotes::PHYSICS); }
  void BeforeUpdate(World&) override { Note(StepNotes::BEFORE_UPDATE); }
  void Advance(World&) override { Note(StepNotes::ADVANCE); }
  void Render(World&) override {
    Notes.Rendered = true;
    Note(StepNotes::RENDER);
  }
  void FrameEnd(World&) override { Note(StepNotes::FRAME_END); }

 private:
  void Note(StepNotes::Hook hook) {
    if (Notes.On) Notes.First[hook] = SteadyClock::now();
  }
};

// Runs last in every hook, and closes the frame's notes.
class StepTimerLast : public EngineSystem {
 public:
  // Borrowed from StepTimerFirst and null until Watch sets it, which is why each use checks it.
  StepNotes* Notes = nullptr;
  int Order() const override { return INT_MAX; }
  void FrameStart(World&) override { Note(StepNotes::FRAME_START); }
  void Physics(World&) override { Note(StepNotes::PHYSICS); }
  void BeforeUpdate(World&) override { Note(StepNotes::BEFORE_UPDATE); }
  void Advance(World&) override { Note(StepNotes::ADVANCE); }
  void Render(World&) override { Note(StepNotes::RENDER); }
  void FrameEnd(World&) override {
    Note(StepNotes::FRAME_END);
    // Has to follow the stamp above, since Close reads Last[FRAME_END].
    if (Notes && Notes->On) Notes->Close();
  }

 private:
  void Note(StepNotes::Hook hook) {
    if (Notes && Notes->On) Notes->Last[hook] = SteadyClock::now();
  }
};

}  // namespace

const char* FrameStatistics::StepName(int step) {
  static const char* const NAMES[STEPS] = {"frame start", "start", "physics", "ui events", "update",
                                           "anim+nav",    "late",  "render",  "end",       "saving"};
  // The names are indexed by Step, so a change to that enum's order needs the same change here.
  return step >= 0 && step < STEPS ? NAMES[step] : "?";
}

void FrameStatistics::Watch(Engine& e, std::function<uint64_t()> allocationCount,
                            std::function<Figures()> gameFigures) {
  // The engine is kept by pointer and must outlive later calls to SetTiming, Last and Line.
  Runtime = &e;
  Allocations = std::move(allocationCount);
  ReadFigures = std::move(gameFigures);
  StepNotes& notes = e.Service<StepTimerFirst>().Notes;
  notes.Count = Allocations;
  e.Service<StepTimerLast>().Notes = &notes;
}

void FrameStatistics::SetTiming(bool on) {
  // Once timing is off Close no longer runs, so Last goes on returning the durations of the last
  // timed frame.
  if (Runtime) Runtime->Service<StepTimerFirst>().Notes.On = on;
}

FrameStatistics::Frame FrameStatistics::Last() const {
  Frame f;
  if (!Runtime) return f;
  const StepNotes& n = Runtime->Service<StepTimerFirst>().Notes;
  f.StepMs = n.StepMs;
  f.TotalMs = n.TotalMs;
  f.Allocations = n.Allocations;
  f.AllocationsCounted = static_cast<bool>(Allocations);
  // Draw counts come straight from the renderer, whether or not timing is on, and stay 0 when none
  // is attached.
  if (RenderSystem* render = Runtime->FindService<RenderSystem>())
    if (FrameRenderer* gpu = render->AttachedRenderer()) {
      f.DrawCalls = gpu->Stats().DrawCalls();
      f.Triangles = gpu->Stats().Triangles();
    }
  return f;
}

std::string FrameStatistics::Line() const {
  const Frame f = Last();
  char text[512];
  int at = std::snprintf(text, sizeof text, "frame %.3f ms (", f.TotalMs);
  // snprintf returns the length it wanted, which can exceed the buffer; the bound on `at` ends the
  // loop before `sizeof text - at` could wrap around.
  for (int s = 0; s < STEPS && at < static_cast<int>(sizeof text); ++s)
    at += std::snprintf(text + at, sizeof text - at, "%s%s %.3f", s ? ", " : "", StepName(s), f.StepMs[s]);
  std::string line(text);
  line += ") | " + std::to_string(f.DrawCalls) + " draws, " + std::to_string(f.Triangles) + " tris";
  if (f.AllocationsCounted) line += ", " + std::to_string(f.Allocations) + " allocs";
  for (const auto& [name, value] : GameFigures()) line += " | " + name + " " + value;
  return line;
}

}  // namespace engine
