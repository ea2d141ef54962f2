#include "engine/replay/ReplayPlayer.h"

#include "engine/core/Application.h"
#include "engine/runtime/Engine.h"

namespace engine {

ReplayPlayer::ReplayPlayer(Engine& e, ReplayFile recorded) : Runtime(e), Recording(std::move(recorded)) {
  Runtime.GetInput().Tap = this;
}

ReplayPlayer::~ReplayPlayer() {
  if (Runtime.GetInput().Tap == this) Runtime.GetInput().Tap = nullptr;
}

void ReplayPlayer::TakeFrame(std::vector<InputState::Event>& events) {
  const uint64_t frame = Runtime.GetClock().FrameCount + 1;
  // What the platform queued (a real finger on the window) is not part of the recorded game.
  events.clear();
  while (NextEvent < Recording.Events.size() && Recording.Events[NextEvent].Frame < frame) ++NextEvent;
  for (; NextEvent < Recording.Events.size() && Recording.Events[NextEvent].Frame == frame; ++NextEvent)
    events.push_back(Recording.Events[NextEvent].Input);
  // The recorded size holds from its frame on, whatever the window does meanwhile.
  while (NextScreen < Recording.Screens.size() && Recording.Screens[NextScreen].Frame <= frame) ++NextScreen;
  if (NextScreen > 0) {
    const ReplayFile::ScreenChange& s = Recording.Screens[NextScreen - 1];
    if (Screen::Width() != s.Width || Screen::Height() != s.Height) Screen::SetSize(s.Width, s.Height);
  }
  while (NextFocus < Recording.Focus.size() && Recording.Focus[NextFocus].Frame <= frame) ++NextFocus;
  const bool focused = NextFocus == 0 || Recording.Focus[NextFocus - 1].Focused;
  if (Application::IsFocused() != focused) Application::SetFocused(focused);
}

bool ReplayPlayer::Finished() const { return Runtime.GetClock().FrameCount >= Recording.FrameCount(); }

std::optional<double> ReplayPlayer::NextFrameSeconds() const {
  const uint64_t frame = Runtime.GetClock().FrameCount + 1;
  // Frames are asked for in order: the run found last time is where the search starts.
  while (Run < Recording.Frames.size() && frame >= Recording.Frames[Run].FirstFrame + Recording.Frames[Run].Count)
    ++Run;
  if (Run >= Recording.Frames.size() || frame < Recording.Frames[Run].FirstFrame) return std::nullopt;
  return Recording.Frames[Run].Seconds;
}

void ReplayPlayer::AfterFrame(const std::function<uint64_t()>& digest) {
  const uint64_t frame = Runtime.GetClock().FrameCount;
  while (NextMark < Recording.Marks.size() && Recording.Marks[NextMark].Frame < frame) ++NextMark;
  if (NextMark >= Recording.Marks.size() || Recording.Marks[NextMark].Frame != frame) return;
  if (!FirstMismatch && digest() != Recording.Marks[NextMark].Digest) FirstMismatch = frame;
  ++NextMark;
}

}  // namespace engine
