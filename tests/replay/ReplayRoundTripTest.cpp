#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/replay/BuildIdentity.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/runtime/Engine.h"

namespace {

using engine::Engine;
using engine::ReplayFile;

// A stand-in for a game: its state is what the frames' input and lengths made of it.
struct Tally {
  double value = 0;
  // Position, phase, frame length and time all feed the sum, so a change in one of them shows in
  // the state.
  void After(Engine& e) {
    for (const engine::Touch& t : e.GetInput().Touches())
      value += (t.Position.x * 3.0 + t.Position.y + static_cast<int>(t.Phase)) * e.GetClock().DeltaTime;
    value += e.GetClock().Time;
  }
  // The raw bits of the double are handed over, so even a rounding difference in the last place
  // counts.
  uint64_t Digest() const {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
  }
};

constexpr int FRAMES = 400;

// Frame lengths as a window gives them: runs of the same length, then a stretch where each differs.
double LengthOf(int frame) { return frame < 150 || frame >= 300 ? 1.0 / 60.0 : 1.0 / 60.0 + (frame % 7) * 0.0013; }

ReplayFile Record(Tally& tally) {
  Engine e;
  engine::ReplayRecorder recorder(e, 5, {{"scene", "Test"}}, {{"LEVEL", 3}});
  for (int i = 0; i < FRAMES; ++i) {
    if (i % 40 == 10) e.GetInput().QueueTouch(1, engine::TouchPhase::Began, {100.0f + i, 200.0f});
    if (i % 40 == 14) e.GetInput().QueueTouch(1, engine::TouchPhase::Moved, {130.0f + i, 260.0f});
    if (i % 40 == 20) e.GetInput().QueueTouch(1, engine::TouchPhase::Ended, {150.0f + i, 300.0f});
    // The length is noted before Step, and the state is marked after the tally has taken in the
    // frame.
    recorder.NoteFrameSeconds(LengthOf(i));
    e.Step(LengthOf(i));
    tally.After(e);
    recorder.AfterFrame([&] { return tally.Digest(); });
  }
  return recorder.Snapshot({{"result", "done"}}, tally.Digest());
}

struct Played {
  Tally tally;
  uint64_t frames = 0;
  std::optional<uint64_t> difference;
};

Played Play(const ReplayFile& file) {
  Played p;
  Engine e;
  engine::ReplayPlayer player(e, file);
  // A live finger on the window is not part of the recorded game.
  e.GetInput().QueueTouch(9, engine::TouchPhase::Began, {1.0f, 1.0f});
  while (std::optional<double> seconds = player.NextFrameSeconds()) {
    e.Step(*seconds);
    p.tally.After(e);
    player.AfterFrame([&] { return p.tally.Digest(); });
  }
  p.frames = e.GetClock().FrameCount;
  p.difference = player.FirstDifference();
  return p;
}

TEST(ReplayRoundTrip, FramesOfEveryLengthAndTheirTouchesPlayBackThroughTheFileToTheSameState) {
  Tally recorded;
  const ReplayFile file = Record(recorded);
  EXPECT_EQ(file.FrameCount(), static_cast<uint64_t>(FRAMES));
  // The two steady stretches take one run apiece and the 150 uneven frames between them one each,
  // 152 in all.
  EXPECT_LT(file.Frames.size(), 160u);  // equal lengths share one run
  std::string error;
  auto read = ReplayFile::Parse(file.Write(), std::string(engine::BuildIdentity::Value()), error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->Write(), file.Write());
  EXPECT_EQ(read->Prefs, file.Prefs);
  EXPECT_EQ(ReplayFile::Find(read->Start, "scene"), "Test");

  const Played played = Play(*read);
  EXPECT_EQ(played.frames, static_cast<uint64_t>(FRAMES));
  EXPECT_EQ(played.tally.value, recorded.value);
  EXPECT_FALSE(played.difference);
}

TEST(ReplayRoundTrip, AChangedTouchIsFoundAtTheFirstMarkAfterIt) {
  Tally recorded;
  ReplayFile file = Record(recorded);
  auto moved = std::find_if(file.Events.begin(), file.Events.end(),
                            [](const ReplayFile::FrameEvent& e) { return e.Frame > 200; });
  ASSERT_NE(moved, file.Events.end());
  moved->Input.Position.x += 1.0f;
  // Zero means no mark found yet. Marks before the altered touch still agree, so the first at or
  // after its frame is the one to report.
  uint64_t expected = 0;
  for (const ReplayFile::StateMark& m : file.Marks)
    if (!expected && m.Frame >= moved->Frame) expected = m.Frame;
  const Played played = Play(file);
  ASSERT_TRUE(played.difference);
  EXPECT_EQ(*played.difference, expected);
}

}  // namespace
