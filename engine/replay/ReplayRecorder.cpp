#include "engine/replay/ReplayRecorder.h"

#include <cmath>

#include "engine/replay/BuildIdentity.h"
#include "engine/runtime/Engine.h"

namespace engine {

ReplayRecorder::ReplayRecorder(Engine& e, uint64_t seed, ReplayFile::Values start,
                               std::vector<std::pair<std::string, int>> prefs)
    : engine(e) {
  file.build = std::string(BuildIdentity::Value());
  file.seed = seed;
  file.start = std::move(start);
  file.prefs = std::move(prefs);
  lastSecond = static_cast<long>(std::floor(engine.GetClock().time));
  engine.GetInput().tap = this;
}

ReplayRecorder::~ReplayRecorder() {
  if (engine.GetInput().tap == this) engine.GetInput().tap = nullptr;
}

uint64_t ReplayRecorder::NextFrame() const { return engine.GetClock().frameCount + 1; }

void ReplayRecorder::TakeFrame(std::vector<InputState::Event>& events) {
  const uint64_t frame = NextFrame();
  for (const InputState::Event& e : events) file.events.push_back({frame, e});
  const ApplicationState& app = engine.App();
  if (file.screens.empty() || file.screens.back().width != app.screenWidth ||
      file.screens.back().height != app.screenHeight)
    file.screens.push_back({frame, app.screenWidth, app.screenHeight});
  const bool focusedBefore = file.focus.empty() || file.focus.back().focused;
  if (app.focused != focusedBefore) file.focus.push_back({frame, app.focused});
}

void ReplayRecorder::NoteFrameSeconds(double seconds) {
  const uint64_t frame = NextFrame();
  // A frame noted twice (no step between) keeps its last length.
  if (!file.frames.empty() && file.FrameCount() == frame) {
    ReplayFile::FrameRun& last = file.frames.back();
    if (last.seconds == seconds) return;
    if (--last.count == 0) file.frames.pop_back();
  }
  if (!file.frames.empty() && file.frames.back().seconds == seconds && file.FrameCount() + 1 == frame) {
    ++file.frames.back().count;
    return;
  }
  file.frames.push_back({frame, 1, seconds});
}

void ReplayRecorder::AfterFrame(const std::function<uint64_t()>& digest) {
  const long second = static_cast<long>(std::floor(engine.GetClock().time));
  if (second <= lastSecond) return;
  lastSecond = second;
  file.marks.push_back({engine.GetClock().frameCount, digest()});
}

ReplayFile ReplayRecorder::Snapshot(ReplayFile::Values end, uint64_t finalDigest) const {
  ReplayFile copy = file;
  const uint64_t frame = engine.GetClock().frameCount;
  // Frames noted but never stepped are not part of the run.
  while (!copy.frames.empty() && copy.FrameCount() > frame) {
    ReplayFile::FrameRun& last = copy.frames.back();
    const uint64_t extra = copy.FrameCount() - frame;
    if (extra >= last.count)
      copy.frames.pop_back();
    else
      last.count -= extra;
  }
  std::erase_if(copy.events, [&](const ReplayFile::FrameEvent& e) { return e.frame > frame; });
  if (copy.marks.empty() || copy.marks.back().frame != frame) copy.marks.push_back({frame, finalDigest});
  copy.end = std::move(end);
  return copy;
}

}  // namespace engine
