#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Engine;

// What one frame cost and what the game stood at, for the developer panel and the one-line statistics:
// CPU time per step of the frame, draw calls and triangles, heap allocations, and the figures the
// game adds (units per side, energy, the objective's progress).
//
// The steps are timed from outside the frame: two engine systems, one that runs before every other
// in each of the frame's hooks and one that runs after every other, note the time; a step of the
// frame is the span from one note to the next. Nothing is measured until SetTiming(true), and a
// timed frame costs a dozen clock readings.
class FrameStatistics {
 public:
  // The frame's steps, in their order.
  enum Step {
    FRAME_START,
    START,
    PHYSICS,
    UI_EVENTS,
    UPDATE,
    ADVANCE,
    LATE_UPDATE,
    RENDER,
    END_OF_FRAME,
    FRAME_END,
    STEPS
  };
  static const char* StepName(int step);

  using Figures = std::vector<std::pair<std::string, std::string>>;

  // Starts timing `engine`'s frames. `allocations`: heap allocations of the process so far (none:
  // not counted); `figures`: the game's own figures, asked once per frame read.
  void Watch(Engine& engine, std::function<uint64_t()> allocations, std::function<Figures()> figures);
  // Times the frames from the next one on, or stops timing them (off after Watch).
  void SetTiming(bool on);

  struct Frame {
    std::array<double, STEPS> StepMs{};
    double TotalMs = 0;
    int DrawCalls = 0;
    int64_t Triangles = 0;
    uint64_t Allocations = 0;  // during the frame
    bool AllocationsCounted = false;
  };
  // The last frame stepped (after the frame: call from the platform, between frames).
  Frame Last() const;
  Figures GameFigures() const { return ReadFigures ? ReadFigures() : Figures{}; }
  // Everything on one line: "frame 12.3 ms (update 4.1, render 6.0, ...) | 41 draws ...".
  std::string Line() const;

 private:
  Engine* Runtime = nullptr;
  std::function<uint64_t()> Allocations;
  std::function<Figures()> ReadFigures;
};

}  // namespace engine
