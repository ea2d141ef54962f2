#include "engine/replay/ReplayPlayer.h"

#include "engine/core/Application.h"
#include "engine/runtime/Engine.h"

namespace engine {

ReplayPlayer::ReplayPlayer(Engine& e, ReplayFile recorded) : engine(e), file(std::move(recorded)) {
  engine.GetInput().tap = this;
}

ReplayPlayer::~ReplayPlayer() {
  if (engine.GetInput().tap == this) engine.GetInput().tap = nullptr;
}

void ReplayPlayer::TakeFrame(std::vector<InputState::Event>& events) {
  const uint64_t frame = engine.GetClock().frameCount + 1;
  // What the platform queued (a real finger on the window) is not part of the recorded game.
  events.clear();
  while (nextEvent < file.events.size() && file.events[nextEvent].frame < frame) ++nextEvent;
  for (; nextEvent < file.events.size() && file.events[nextEvent].frame == frame; ++nextEvent)
    events.push_back(file.events[nextEvent].event);
  // The recorded size holds from its frame on, whatever the window does meanwhile.
  while (nextScreen < file.screens.size() && file.screens[nextScreen].frame <= frame) ++nextScreen;
  if (nextScreen > 0) {
    const ReplayFile::ScreenChange& s = file.screens[nextScreen - 1];
    if (Screen::Width() != s.width || Screen::Height() != s.height) Screen::SetSize(s.width, s.height);
  }
  while (nextFocus < file.focus.size() && file.focus[nextFocus].frame <= frame) ++nextFocus;
  const bool focused = nextFocus == 0 || file.focus[nextFocus - 1].focused;
  if (Application::IsFocused() != focused) Application::SetFocused(focused);
}

bool ReplayPlayer::Finished() const { return engine.GetClock().frameCount >= file.FrameCount(); }

std::optional<double> ReplayPlayer::NextFrameSeconds() const {
  const uint64_t frame = engine.GetClock().frameCount + 1;
  // Frames are asked for in order: the run found last time is where the search starts.
  while (run < file.frames.size() && frame >= file.frames[run].firstFrame + file.frames[run].count) ++run;
  if (run >= file.frames.size() || frame < file.frames[run].firstFrame) return std::nullopt;
  return file.frames[run].seconds;
}

void ReplayPlayer::AfterFrame(const std::function<uint64_t()>& digest) {
  const uint64_t frame = engine.GetClock().frameCount;
  while (nextMark < file.marks.size() && file.marks[nextMark].frame < frame) ++nextMark;
  if (nextMark >= file.marks.size() || file.marks[nextMark].frame != frame) return;
  if (!firstDifference && digest() != file.marks[nextMark].digest) firstDifference = frame;
  ++nextMark;
}

}  // namespace engine
