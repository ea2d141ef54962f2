/*
 * Checks when an Animation component plays by switching its object on and off, letting time run
 * with Seconds and reading the object's local Z. The fixture leaves the object inactive, so a test
 * can set PlayAutomatically before the first activation.
 */
#include "engine/anim/Animation.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// A one-second clip that carries its object from z = 0 to z = 10.
class AnimationTest : public testing_support::EngineTest {
 protected:
  AnimationTest() {
    clip.Clip = AnimationClip::Parse(R"({"length": 1, "tracks": [{"part": ".",
        "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 10]}]}]})",
                                     "flight");
    flight = &GameObject::Create("Flight");
    flight->SetActive(false);
    animation = &flight->AddComponent<Animation>();
    animation->Clip = &clip;
  }
  float Z() const { return flight->transform().LocalPosition().z; }

  AnimationClipAsset clip;
  GameObject* flight;
  Animation* animation;
};

}  // namespace

TEST_F(AnimationTest, PlayingAutomaticallyReplaysFromTheStartEveryTimeTheObjectComesBack) {
  animation->PlayAutomatically = true;
  // The second round shows that a replay starts again from 0, not from the 10 where the first
  // ended.
  for (int shown = 0; shown < 2; ++shown) {
    flight->SetActive(true);
    EXPECT_TRUE(animation->IsPlaying()) << shown;
    Seconds(0.5);
    // Half of the one-second clip gives 5; the tolerance of 0.2 equals 0.02 seconds of flight.
    EXPECT_NEAR(Z(), 5.0f, 0.2f) << shown;
    // 1.1 seconds in all, past the clip's end: the last key's pose stays and playing has stopped.
    Seconds(0.6);
    EXPECT_FLOAT_EQ(Z(), 10.0f) << shown;
    EXPECT_FALSE(animation->IsPlaying()) << shown;
    flight->SetActive(false);
  }
}

TEST_F(AnimationTest, WithoutPlayingAutomaticallyAnActivatedObjectKeepsItsPose) {
  flight->SetActive(true);
  Seconds(0.5);
  EXPECT_FALSE(animation->IsPlaying());
  EXPECT_FLOAT_EQ(Z(), 0.0f);
}
