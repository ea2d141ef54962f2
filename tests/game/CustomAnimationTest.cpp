/*
 * Runs the sequences that CustomAnimation hands out and counts the frames each one takes. The
 * animation object only makes the sequences; a Behaviour starts them, and they end early if it
 * stops them. Slides of one CustomAnimation share its IsSequenceRunning flag, which makes them
 * wait for each other. The exact frame counts rest on the fixture's steps of one sixtieth of a
 * second, and a sequence runs up to its first wait inside StartSequence.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/sequence/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/CustomAnimation.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using quorvel::CustomAnimation;

namespace {

// A screen that runs the sequences its animation object hands out.
class Runner : public Behaviour {};

// Gives each test a screen object that has already been through one frame. Sequences started on it
// keep running when the object they animate is deactivated.
class CustomAnimationTest : public testing_support::EngineTest {
 protected:
  CustomAnimationTest() {
    screenObject = &GameObject::Create("Screen", nullptr);
    screen = &screenObject->AddComponent<Runner>();
    Frames(1);
  }
  // Without a parent, the local values a test sets are the world values too.
  GameObject& Panel(const char* name) {
    GameObject& g = GameObject::Create(name, nullptr);
    return g;
  }
  // Frames stepped until the screen has no running sequence (at most `limit`).
  int FramesUntilDone(Behaviour& runner, int limit = 1000) {
    // A sequence that does not end returns the limit, which then fails the caller's check on the
    // count instead of hanging the test.
    int n = 0;
    while (runner.RunningSequenceCount() > 0 && n < limit) {
      Frames(1);
      ++n;
    }
    return n;
  }

  GameObject* screenObject;
  Runner* screen;
};

}  // namespace

// A step covers 12 / 60 = 0.2 of what is left, so 0.8 of it remains. From 80, thirty steps leave
// 80 * 0.8^30 = 0.099, the first value within 0.1; from 40, twenty-seven leave 0.097. The first
// step falls inside StartSequence, so the last frame counted only finds the goal reached and ends
// the slide.
TEST_F(CustomAnimationTest, SlideAtSpeed12ClosesAFifthOfTheWayPerFrameAndStopsShortOfTheDestination) {
  struct Case {
    float distance;
    int frames;
  };
  for (Case c : {Case{80, 30}, Case{40, 27}}) {
    CustomAnimation animation;
    GameObject& knob = Panel("Knob");
    knob.transform().SetLocalPosition({0, 0, 0});
    const glm::vec3 destination{c.distance, 0, 0};
    screen->StartSequence(animation.MoveObjectLerpAnimation(knob.transform(), destination, 12));
    EXPECT_TRUE(animation.IsSequenceRunning);
    EXPECT_EQ(FramesUntilDone(*screen), c.frames) << c.distance;
    EXPECT_FALSE(animation.IsSequenceRunning);
    const float left = glm::distance(knob.transform().LocalPosition(), destination);
    EXPECT_LE(left, 0.1f);
    EXPECT_GT(left, 0.0f);  // not snapped onto the destination
  }
}

TEST_F(CustomAnimationTest, SlideThatStartsWithinReachEndsAtOnceWithoutMoving) {
  CustomAnimation animation;
  GameObject& knob = Panel("Knob");
  knob.transform().SetLocalPosition({0.05f, 0, 0});
  screen->StartSequence(animation.MoveObjectLerpAnimation(knob.transform(), {0, 0, 0}, 12));
  // 0.05 is already within the 0.1 reach, so the body finishes before its first wait and nothing
  // is left running.
  EXPECT_EQ(screen->RunningSequenceCount(), 0);
  EXPECT_FALSE(animation.IsSequenceRunning);
  EXPECT_FLOAT_EQ(knob.transform().LocalPosition().x, 0.05f);
}

TEST_F(CustomAnimationTest, SlidesOfOneInstanceTakeTurnsWhileAnotherInstanceRunsAlongside) {
  CustomAnimation shared, other;
  GameObject& first = Panel("First");
  GameObject& second = Panel("Second");
  GameObject& third = Panel("Third");
  screen->StartSequence(shared.MoveObjectLerpAnimation(first.transform(), {40, 0, 0}, 12));
  // Started while the first slide holds the shared instance, so it parks without moving its
  // object.
  screen->StartSequence(shared.MoveObjectLerpAnimation(second.transform(), {40, 0, 0}, 12));
  screen->StartSequence(other.MoveObjectLerpAnimation(third.transform(), {40, 0, 0}, 12));
  EXPECT_GT(third.transform().LocalPosition().x, 0.0f);  // the other instance moves at once

  int frame = 0;
  int firstEnded = -1, secondMoved = -1;
  float lastFirst = first.transform().LocalPosition().x;
  while (frame < 200 && screen->RunningSequenceCount() > 0) {
    Frames(1);
    ++frame;
    const float x = first.transform().LocalPosition().x;
    // Comparing floats exactly is right here: an object that was not written keeps the very same
    // value.
    if (firstEnded < 0 && x == lastFirst) firstEnded = frame;  // no step in this frame: the slide ended
    lastFirst = x;
    if (secondMoved < 0 && second.transform().LocalPosition().x > 0.0f) secondMoved = frame;
    // The first slide needs 27 frames for this distance, so at frame 5 the second must still be
    // waiting.
    if (frame == 5) {
      EXPECT_EQ(second.transform().LocalPosition().x, 0.0f);
    }
  }
  ASSERT_GT(firstEnded, 0);
  // The first slide ends in frame 27, in which it no longer moves, and the second takes its first
  // step in frame 28.
  EXPECT_EQ(secondMoved, firstEnded + 1);
  EXPECT_NEAR(second.transform().LocalPosition().x, 40.0f, 0.1f);
}

TEST_F(CustomAnimationTest, SlideStoppedPartWayReleasesTheInstanceForTheNextSlide) {
  CustomAnimation animation;
  GameObject& panel = Panel("Settings");
  // The slide runs on the panel's own runner, not on the screen, so that closing the panel stops
  // it.
  Runner& switchRunner = panel.AddComponent<Runner>();
  GameObject& knob = Panel("Knob");
  Frames(1);
  switchRunner.StartSequence(animation.MoveObjectLerpAnimation(knob.transform(), {80, 0, 0}, 12));
  Frames(3);
  panel.SetActive(false);  // the panel closes mid-slide
  // The sequence never reached its own end, so the flag has to be cleared as the stopped sequence
  // is freed. If it stayed set, the next slide would wait for a turn that never comes.
  EXPECT_FALSE(animation.IsSequenceRunning);

  panel.SetActive(true);
  switchRunner.StartSequence(animation.MoveObjectLerpAnimation(knob.transform(), {-40, 0, 0}, 12));
  FramesUntilDone(switchRunner);
  // The knob is a separate object and kept its place part way; the second slide carries it from
  // there.
  EXPECT_NEAR(knob.transform().LocalPosition().x, -40.0f, 0.1f);
}

TEST_F(CustomAnimationTest, FadesStepByTheFixedIntervalPerFrameAndEndOneFrameLater) {
  // Fixed interval 0.02 x speed 25 = 0.5 per frame: two frames of change, one more to end.
  ASSERT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
  CustomAnimation animation;
  GameObject& panel = Panel("Panel");
  auto& group = panel.AddComponent<CanvasGroup>();
  group.Alpha = 0;
  group.Interactable = false;
  group.BlocksRaycasts = false;
  screen->StartSequence(animation.FadeIn(panel, 25));
  EXPECT_EQ(FramesUntilDone(*screen), 3);
  // Alpha is only required to reach its end, as a last step may carry it past.
  EXPECT_GE(group.Alpha, 1.0f);
  EXPECT_TRUE(group.Interactable);
  EXPECT_TRUE(group.BlocksRaycasts);

  screen->StartSequence(animation.FadeOut(panel, 25));
  EXPECT_FALSE(group.Interactable);  // input refused at once
  EXPECT_FALSE(group.BlocksRaycasts);
  EXPECT_EQ(FramesUntilDone(*screen), 3);
  EXPECT_LE(group.Alpha, 0.0f);
}

TEST_F(CustomAnimationTest, FadeOutOfAnInvisibleGroupRefusesInputWaitsOneFrameAndEnds) {
  CustomAnimation animation;
  GameObject& panel = Panel("Panel");
  auto& group = panel.AddComponent<CanvasGroup>();
  group.Alpha = 0;
  // The speed has no effect here: alpha is already 0, so there is no step to take.
  screen->StartSequence(animation.FadeOut(panel, 10));
  EXPECT_FALSE(group.Interactable);
  EXPECT_EQ(screen->RunningSequenceCount(), 1);
  Frames(1);
  EXPECT_EQ(screen->RunningSequenceCount(), 0);
  EXPECT_FLOAT_EQ(group.Alpha, 0.0f);
}

// An x of 5 goes to 3, then 1, then would pass 0 and stops there, three frames in all; 4 goes to 2
// and 0 in two. An x of 0 or less deactivates the object inside StartSequence, whatever y and z
// are.
TEST_F(CustomAnimationTest, ScaleToZeroTestsOnlyXThenDeactivates) {
  struct Case {
    glm::vec3 scale;
    int frames;  // until the object is inactive
  };
  // Fixed interval 0.02 x 100 = 2 per frame; x reaching exactly 0 leaves smaller y and z below it.
  for (Case c : {Case{{5, 5, 5}, 3}, Case{{0, 1, 1}, 0}, Case{{-1, 1, 1}, 0}, Case{{4, 1, 1}, 2}}) {
    CustomAnimation animation;
    GameObject& g = Panel("Shrinking");
    g.transform().SetLocalScale(c.scale);
    screen->StartSequence(animation.ScaleToZero(g));
    int n = 0;
    while (g.activeSelf() && n < 100) {
      Frames(1);
      ++n;
    }
    EXPECT_EQ(n, c.frames) << c.scale.x;
    EXPECT_FALSE(g.activeSelf());
    // An x that started at 0 or below takes no step, so its final value is not checked.
    if (c.scale.x > 0) {
      EXPECT_EQ(g.transform().LocalScale().x, 0.0f) << c.scale.x;
    }
    // Deactivating the object does not end the sequence, which runs on the screen; it is let
    // finish before the next case starts.
    FramesUntilDone(*screen);
  }
}

TEST_F(CustomAnimationTest, DelayedSwitchesWaitGameSecondsAndZeroDelayActsInTheNextFrame) {
  CustomAnimation animation;
  GameObject& hidden = Panel("Hidden");
  hidden.SetActive(false);
  GameObject& shown = Panel("Shown");
  auto& button = shown.AddComponent<Button>();
  Frames(1);

  // Even a delay of 0 waits once, so the button is still usable right after the start.
  screen->StartSequence(animation.DelayedButtonInteractable(button, 0, false));
  EXPECT_TRUE(button.IsInteractable());
  Frames(1);
  EXPECT_FALSE(button.IsInteractable());

  Time::SetTimeScale(0.5f);  // one game second takes two real ones
  // Run on the screen, since one target is inactive and the other is about to be.
  screen->StartSequence(animation.DelayedSceneObjectEnable(hidden, 1));
  screen->StartSequence(animation.DelayedSceneObjectDisable(shown, 1));
  Frames(110);  // 1.83 real seconds, 0.92 game seconds
  EXPECT_FALSE(hidden.activeSelf());
  EXPECT_TRUE(shown.activeSelf());
  // 120 frames make two real seconds, which is one game second at half speed.
  Frames(10);
  EXPECT_TRUE(hidden.activeSelf());
  EXPECT_FALSE(shown.activeSelf());
}
