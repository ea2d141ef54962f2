#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/sequence/Sequence.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Counts live instances, so a test can see that a stopped sequence freed what it held.
struct Counted {
  static inline int live = 0;
  Counted() { ++live; }
  // A copy must count as well, since passing the argument into the coroutine's frame makes one;
  // this constructor also serves moves. Without it the destructors would take live below zero.
  Counted(const Counted&) { ++live; }
  ~Counted() { --live; }
};

class Runner : public Behaviour {
 public:
  double endedAt = -1;
  int steps = 0;
  bool flag = false;

  Sequence WaitGame(float s) {
    co_await WaitSeconds(s);
    endedAt = Time::NowPrecise();
  }
  Sequence WaitReal(float s) {
    co_await WaitSecondsRealtime(s);
    endedAt = Time::UnscaledTime();
  }
  Sequence Hold(Counted c) {
    (void)c;
    for (;;) {
      ++steps;
      co_await NextFrame();
    }
  }
  Sequence UntilFlag() {
    co_await WaitUntil([this] { return flag; });
    ++steps;
  }
  // The same, counting into a number that outlives the runner.
  Sequence UntilFlagCounting(int* count) {
    co_await WaitUntil([this] { return flag; });
    ++*count;
  }
  // Parks on a different kind of wait each time and notes the frame of each resume.
  std::vector<uint64_t> resumedIn;
  int asked = 0;
  Sequence EveryWait() {
    co_await EndOfFrame();
    resumedIn.push_back(Time::FrameCount());
    co_await WaitSeconds(0.05f);
    resumedIn.push_back(Time::FrameCount());
    co_await NextFrame();
    resumedIn.push_back(Time::FrameCount());
    co_await EndOfFrame();
    resumedIn.push_back(Time::FrameCount());
    co_await WaitUntil([this] { return ++asked >= 2; });
    resumedIn.push_back(Time::FrameCount());
  }
  // Stops its own behaviour's sequences while it runs, then goes on to its next wait.
  Sequence StopSelf() {
    StopAllSequences();
    ++steps;
    co_await NextFrame();
    ++steps;
  }
};

class Sequences : public EngineTest {
 protected:
  Runner& NewRunner() { return GameObject::Create("runner").AddComponent<Runner>(); }
};

}  // namespace

TEST_F(Sequences, TwoGameSecondsAtTimeScaleOneFifthTakeTenRealSeconds) {
  Runner& r = NewRunner();
  Time::SetTimeScale(0.2f);
  r.StartSequence(r.WaitGame(2.0f));
  int frames = 0;
  while (r.endedAt < 0 && frames < 10000) {
    Frames(1);
    ++frames;
  }
  // Two game seconds at scale 0.2 are 2 / 0.2 = 10 real seconds, or 600 frames of 1/60 second.
  EXPECT_EQ(frames, 600);
  EXPECT_NEAR(Time::UnscaledTime(), 10.0, 1e-6);
}

TEST_F(Sequences, RealtimeWaitIgnoresTheTimeScale) {
  Runner& r = NewRunner();
  Time::SetTimeScale(0.0f);
  r.StartSequence(r.WaitReal(1.0f));
  Frames(59);
  EXPECT_LT(r.endedAt, 0);
  Frames(1);
  EXPECT_NEAR(r.endedAt, 1.0, 1e-5);
  EXPECT_EQ(Time::Now(), 0.0f);
}

TEST_F(Sequences, WaitEndsInTheFirstFrameThatReachesItsTime) {
  Runner& r = NewRunner();
  r.StartSequence(r.WaitGame(0.5f));
  Frames(29);
  EXPECT_LT(r.endedAt, 0);
  Frames(1);
  EXPECT_NEAR(r.endedAt, 0.5, 1e-9);
}

TEST_F(Sequences, StoppedOrDestroyedSequencesFreeWhatTheyHeld) {
  Runner& r = NewRunner();
  r.StartSequence(r.Hold(Counted{}));
  r.StartSequence(r.Hold(Counted{}));
  Frames(3);
  EXPECT_EQ(Counted::live, 2);
  // Both sequences share the counter: each steps once inside StartSequence and once in each of
  // three frames, so 2 x 4 = 8.
  EXPECT_EQ(r.steps, 8);
  r.StopAllSequences();
  EXPECT_EQ(Counted::live, 0);

  Runner& other = NewRunner();
  other.StartSequence(other.Hold(Counted{}));
  Destroy(other.gameObject());
  // Destroying the object takes effect within a frame, unlike StopAllSequences, which frees the
  // held values before it returns.
  Frames(1);
  EXPECT_EQ(Counted::live, 0);
}

TEST_F(Sequences, ConditionThatHoldsAlreadyDoesNotWait) {
  Runner& r = NewRunner();
  r.flag = true;
  r.StartSequence(r.UntilFlag());
  EXPECT_EQ(r.steps, 1);
  r.flag = false;
  r.StartSequence(r.UntilFlag());
  Frames(2);
  EXPECT_EQ(r.steps, 1);
  r.flag = true;
  Frames(1);
  EXPECT_EQ(r.steps, 2);
}

// Each resume parks the sequence on its next wait, and the next one due is that wait, not the last.
TEST_F(Sequences, EachWaitOfASequenceIsTheOneItResumesFrom) {
  Runner& r = NewRunner();
  r.StartSequence(r.EveryWait());
  const uint64_t start = Time::FrameCount();
  Frames(12);
  ASSERT_EQ(r.resumedIn.size(), 5u);
  // 0.05 s is three frames; the end of a frame follows its next-frame resume in the same frame; the
  // condition, first asked as the wait begins, holds when asked again in the next frame.
  const uint64_t expected[] = {1, 4, 5, 5, 6};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(r.resumedIn[i] - start, expected[i]) << "resume " << i;
  EXPECT_EQ(r.RunningSequenceCount(), 0);

  // A sequence of an object being destroyed is not resumed, and its condition is not asked.
  int resumed = 0;
  Runner& going = NewRunner();
  going.StartSequence(going.UntilFlagCounting(&resumed));
  going.flag = true;
  Destroy(going.gameObject());
  Frames(1);
  EXPECT_EQ(resumed, 0);
}

TEST_F(Sequences, SequenceThatStopsItselfRunsToItsNextWaitAndEnds) {
  Runner& r = NewRunner();
  r.StartSequence(r.StopSelf());
  EXPECT_EQ(r.steps, 1);
  // The stopped sequence has left the running count although its body went on to the next wait. It
  // is not resumed there, so the second increment is never reached.
  EXPECT_EQ(r.RunningSequenceCount(), 0);
  Frames(2);
  EXPECT_EQ(r.steps, 1);
}

TEST_F(Sequences, FrameTimeIsClampedForGameTimeButNotForRealTime) {
  Runtime->Step(30.0);
  EXPECT_NEAR(Time::DeltaTime(), 1.0f / 3.0f, 1e-6);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 30.0f);
}
