/*
 * Builds a ReplayFile while the game runs. It hooks itself in as the input tap; TakeFrame and
 * NoteFrameSeconds file what they get under the coming frame, and AfterFrame marks the state of
 * the frame just stepped. Snapshot copies the recording and trims it to the frames really stepped,
 * so recording can go on afterwards.
 */
#include "engine/replay/ReplayRecorder.h"

#include <cmath>

#include "engine/replay/BuildIdentity.h"
#include "engine/runtime/Engine.h"

namespace engine {

ReplayRecorder::ReplayRecorder(Engine& e, uint64_t seed, ReplayFile::Values start,
                               std::vector<std::pair<std::string, int>> prefs)
    : Runtime(e) {
  File.Build = std::string(BuildIdentity::Value());
  File.Seed = seed;
  File.Start = std::move(start);
  File.Prefs = std::move(prefs);
  LastSecond = static_cast<long>(std::floor(Runtime.GetClock().Time));
  Runtime.GetInput().Tap = this;
}

ReplayRecorder::~ReplayRecorder() {
  // Another tap may have taken the place since, and must stay connected.
  if (Runtime.GetInput().Tap == this) Runtime.GetInput().Tap = nullptr;
}

uint64_t ReplayRecorder::NextFrame() const { return Runtime.GetClock().FrameCount + 1; }

void ReplayRecorder::TakeFrame(std::vector<InputState::Event>& events) {
  const uint64_t frame = NextFrame();
  for (const InputState::Event& e : events) File.Events.push_back({frame, e});
  const ApplicationState& app = Runtime.App();
  if (File.Screens.empty() || File.Screens.back().Width != app.ScreenWidth ||
      File.Screens.back().Height != app.ScreenHeight)
    File.Screens.push_back({frame, app.ScreenWidth, app.ScreenHeight});
  // With no change recorded the game counts as focused, which is also what ReplayPlayer assumes.
  const bool focusedBefore = File.Focus.empty() || File.Focus.back().Focused;
  if (app.Focused != focusedBefore) File.Focus.push_back({frame, app.Focused});
}

void ReplayRecorder::NoteFrameSeconds(double seconds) {
  const uint64_t frame = NextFrame();
  // A frame noted twice (no step between) keeps its last length.
  if (!File.Frames.empty() && File.FrameCount() == frame) {
    ReplayFile::FrameRun& last = File.Frames.back();
    if (last.Seconds == seconds) return;
    // Takes the frame out of its run so it can be added again below. If frames 1 to 5 share a
    // length and 5 is noted anew with another, the run shrinks to 4 and a new one starts at 5.
    if (--last.Count == 0) File.Frames.pop_back();
  }
  if (!File.Frames.empty() && File.Frames.back().Seconds == seconds && File.FrameCount() + 1 == frame) {
    ++File.Frames.back().Count;
    return;
  }
  File.Frames.push_back({frame, 1, seconds});
}

void ReplayRecorder::AfterFrame(const std::function<uint64_t()>& digest) {
  const long second = static_cast<long>(std::floor(Runtime.GetClock().Time));
  // At most one mark for each whole second of game time, so the digest is not computed every
  // frame.
  if (second <= LastSecond) return;
  LastSecond = second;
  File.Marks.push_back({Runtime.GetClock().FrameCount, digest()});
}

ReplayFile ReplayRecorder::Snapshot(ReplayFile::Values end, uint64_t finalDigest) const {
  ReplayFile copy = File;
  const uint64_t frame = Runtime.GetClock().FrameCount;
  // Frames noted but never stepped are not part of the run.
  while (!copy.Frames.empty() && copy.FrameCount() > frame) {
    ReplayFile::FrameRun& last = copy.Frames.back();
    // With frames noted up to 120 and 118 stepped, extra is 2: a longer last run is shortened by
    // 2, a shorter one is dropped and the loop goes on.
    const uint64_t extra = copy.FrameCount() - frame;
    if (extra >= last.Count)
      copy.Frames.pop_back();
    else
      last.Count -= extra;
  }
  std::erase_if(copy.Events, [&](const ReplayFile::FrameEvent& e) { return e.Frame > frame; });
  // The last frame gets a mark unless AfterFrame just made one.
  if (copy.Marks.empty() || copy.Marks.back().Frame != frame) copy.Marks.push_back({frame, finalDigest});
  copy.End = std::move(end);
  return copy;
}

}  // namespace engine
