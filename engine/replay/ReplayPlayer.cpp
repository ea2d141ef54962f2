#include "engine/replay/ReplayPlayer.h"

#include "engine/core/Application.h"
#include "engine/runtime/Engine.h"

namespace engine {

ReplayPlayer::ReplayPlayer(Engine& e, ReplayFile recorded) : engine(e), file(std::move(recorded)) {
  engine.GetInput().Tap = this;
}

ReplayPlayer::~ReplayPlayer() {
  if (engine.GetInput().Tap == this) engine.GetInput().Tap = nullptr;
}

void ReplayPlayer::TakeFrame(std::vector<InputState::Event>& events) {
  const uint64_t frame = engine.GetClock().FrameCount + 1;
  // What the platform queued (a real finger on the window) is not part of the recorded game.
  events.clear();
  while (NextEvent < file.Events.size() && file.Events[NextEvent].Frame < frame) ++NextEvent;
  for (; NextEvent < file.Events.size() && file.Events[NextEvent].Frame == frame; ++NextEvent)
    events.push_back(file.Events[NextEvent].event);
  // The recorded size holds from its frame on, whatever the window does meanwhile.
  while (NextScreen < file.Screens.size() && file.Screens[NextScreen].Frame <= frame) ++NextScreen;
  if (NextScreen > 0) {
    const ReplayFile::ScreenChange& s = file.Screens[NextScreen - 1];
    if (Screen::Width() != s.Width || Screen::Height() != s.Height) Screen::SetSize(s.Width, s.Height);
  }
  while (NextFocus < file.Focus.size() && file.Focus[NextFocus].Frame <= frame) ++NextFocus;
  const bool focused = NextFocus == 0 || file.Focus[NextFocus - 1].Focused;
  if (Application::IsFocused() != focused) Application::SetFocused(focused);
}

bool ReplayPlayer::Finished() const { return engine.GetClock().FrameCount >= file.FrameCount(); }

std::optional<double> ReplayPlayer::NextFrameSeconds() const {
  const uint64_t frame = engine.GetClock().FrameCount + 1;
  // Frames are asked for in order: the run found last time is where the search starts.
  while (Run < file.Frames.size() && frame >= file.Frames[Run].FirstFrame + file.Frames[Run].Count) ++Run;
  if (Run >= file.Frames.size() || frame < file.Frames[Run].FirstFrame) return std::nullopt;
  return file.Frames[Run].Seconds;
}

void ReplayPlayer::AfterFrame(const std::function<uint64_t()>& digest) {
  const uint64_t frame = engine.GetClock().FrameCount;
  while (NextMark < file.Marks.size() && file.Marks[NextMark].Frame < frame) ++NextMark;
  if (NextMark >= file.Marks.size() || file.Marks[NextMark].Frame != frame) return;
  if (!firstDifference && digest() != file.Marks[NextMark].Digest) firstDifference = frame;
  ++NextMark;
}

}  // namespace engine
