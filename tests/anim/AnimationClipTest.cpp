/*
 * Checks how AnimationClip reads its JSON text and samples the result: interpolation between keys,
 * times outside the keyed stretch, and refusal of malformed text. Most sampling tests share the
 * clip made by Slide, whose keys end at one second although it lasts two, so the second half shows
 * how looping and holding differ. The refusal tests get the ContentError through RefusalOf and
 * compare its parts.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "tests/support/Refusal.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <limits>

namespace engine {

namespace {

using testing_support::RefusalOf;

// One part, position keyed 0 -> 2 along X over the first second, yaw keyed 0 -> 90 degrees.
constexpr const char* SLIDE = R"({
  "name": "slide", "length": 2.0, "loop": LOOP,
  "tracks": [ { "part": "body",
                "position": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [2, 0, 0] } ],
                "rotation": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 90, 0] } ] } ] })";

// SLIDE is valid JSON only once its LOOP placeholder, four characters long, is replaced. The
// search is case-sensitive, so the key "loop" is left alone.
AnimationClip Slide(bool loop) {
  std::string text = SLIDE;
  text.replace(text.find("LOOP"), 4, loop ? "true" : "false");
  return AnimationClip::Parse(text, "slide.json");
}

// glm::angle carries no direction, so the sign is taken from the Y part of the axis. The result is
// a yaw only for rotations about the Y axis.
float Yaw(const glm::quat& q) { return glm::degrees(glm::angle(q)) * (glm::axis(q).y < 0 ? -1.0f : 1.0f); }

TEST(AnimationClip, SampledBetweenTwoKeysInterpolates) {
  const AnimationClip clip = Slide(false);
  const std::vector<PartPose> pose = clip.Sample(0.25f);
  ASSERT_EQ(pose.size(), 1u);
  // A fatal assertion, because the lines below dereference both optionals.
  ASSERT_TRUE(pose[0].Position && pose[0].Rotation);
  EXPECT_FALSE(pose[0].Scale) << "scale is not keyed";
  // A quarter of the way between the keys: 0.25 of 2 is 0.5, and 0.25 of 90 degrees is 22.5.
  EXPECT_NEAR(pose[0].Position->x, 0.5f, 1e-5f);
  EXPECT_NEAR(Yaw(*pose[0].Rotation), 22.5f, 1e-3f) << "rotation slerps";
}

TEST(AnimationClip, ClipThatDoesNotLoopHoldsItsEnds) {
  const AnimationClip clip = Slide(false);
  // 1.5 lies past the last key but within the length, 5 lies past the length, and -1 lies before
  // the first key; each reads the nearest key.
  EXPECT_NEAR(clip.Sample(1.5f)[0].Position->x, 2.0f, 1e-5f) << "after the last key";
  EXPECT_NEAR(clip.Sample(5.0f)[0].Position->x, 2.0f, 1e-5f) << "after the end";
  EXPECT_NEAR(clip.Sample(-1.0f)[0].Position->x, 0.0f, 1e-5f);
}

TEST(AnimationClip, LoopingClipWraps) {
  const AnimationClip clip = Slide(true);
  const float times[] = {0.1f, 0.75f, 1.3f, 1.9f};
  for (float t : times) {
    SCOPED_TRACE(t);
    // Shifts of one length forward, three forward and one back must all give the same pose. With t
    // = 0.1 the last samples at -1.9, so negative times have to wrap upwards into the clip.
    EXPECT_NEAR(clip.Sample(t + 2.0f)[0].Position->x, clip.Sample(t)[0].Position->x, 1e-4f);
    EXPECT_NEAR(clip.Sample(t + 6.0f)[0].Position->x, clip.Sample(t)[0].Position->x, 1e-4f);
    EXPECT_NEAR(clip.Sample(t - 2.0f)[0].Position->x, clip.Sample(t)[0].Position->x, 1e-4f);
  }
  // From the last key (t = 1) round to the first (t = 2 = 0), the pose travels back.
  EXPECT_NEAR(clip.Sample(1.5f)[0].Position->x, 1.0f, 1e-5f);
  // Halfway through the return from 90 degrees to 0.
  EXPECT_NEAR(Yaw(*clip.Sample(1.5f)[0].Rotation), 45.0f, 1e-3f);
  // The length itself already counts as the start of the next round, not as the end of this one.
  EXPECT_NEAR(clip.ClipTime(2.0f), 0.0f, 1e-6f);
}

// Neither NaN nor infinity has a remainder by the clip's length, so wrapping cannot place them and
// time 0 is expected instead.
TEST(AnimationClip, TimeThatIsNotFiniteReadsTheStart) {
  const AnimationClip clip = Slide(true);
  EXPECT_EQ(clip.ClipTime(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  EXPECT_EQ(clip.ClipTime(std::numeric_limits<float>::infinity()), 0.0f);
  EXPECT_NEAR(clip.Sample(std::numeric_limits<float>::quiet_NaN())[0].Position->x, 0.0f, 1e-6f);
}

TEST(AnimationClip, SampleWalkClipLoads) {
  const AnimationClip walk = AnimationClip::Load(AssetDatabase(), "models/walk.json");
  EXPECT_EQ(walk.Name(), "walk");
  EXPECT_TRUE(walk.Loops());
  // A lower bound, so tracks can be added to the walk without breaking the test.
  EXPECT_GE(walk.Tracks().size(), 4u);
}

// A clip text that must be refused, and the path of the field that the error must name.
struct BadClip {
  const char* Json;
  const char* Field;
};

TEST(AnimationClip, MalformedClipIsRefusedWithPathAndField) {
  // Each text breaks one rule. A key at time 2 lies outside a clip of length 1; a scale key at 0.2
  // after one at 0.5 goes back in time, and the later key is blamed; a second track for part "a"
  // is blamed at tracks[1]. An unknown field such as "speed" is refused too, not ignored.
  const BadClip cases[] = {
      {R"({"tracks": []})", "length"},
      {R"({"length": 0, "tracks": []})", "length"},
      {R"({"length": 1})", "tracks"},
      {R"({"length": 1, "tracks": [], "speed": 2})", "speed"},
      {R"({"length": 1, "loop": "yes", "tracks": []})", "loop"},
      {R"({"length": 1, "tracks": [{"position": [{"time": 0, "value": [0, 0, 0]}]}]})", "tracks[0].part"},
      {R"({"length": 1, "tracks": [{"part": "a"}]})", "tracks[0]"},
      {R"({"length": 1, "tracks": [{"part": "a", "position": [{"time": 2, "value": [0, 0, 0]}]}]})",
       "tracks[0].position[0].time"},
      {R"({"length": 1, "tracks": [{"part": "a", "scale": [{"time": 0.5, "value": [1, 1, 1]},
                                                            {"time": 0.2, "value": [1, 1, 1]}]}]})",
       "tracks[0].scale[1].time"},
      {R"({"length": 1, "tracks": [{"part": "a", "rotation": [{"time": 0, "value": [0, 0]}]}]})",
       "tracks[0].rotation[0].value"},
      {R"({"length": 1, "tracks": [{"part": "a", "rotation": [{"time": 0}]}]})", "tracks[0].rotation[0].value"},
      {R"({"length": 1, "tracks": [{"part": "a", "position": [{"time": 0, "value": [0, 1e999, 0]}]}]})", ""},
      {R"({"length": 1, "tracks": [{"part": "a", "scale": [{"time": 0, "value": [1, 1, 1]}]},
                                   {"part": "a", "scale": [{"time": 0, "value": [1, 1, 1]}]}]})",
       "tracks[1].part"},
      {R"({"length": 1, "tracks": [)", ""},
  };
  for (const BadClip& bad : cases) {
    // Shows the failing text, as all cases share the same assertions.
    SCOPED_TRACE(bad.Json);
    const ContentError e = RefusalOf([&] { AnimationClip::Parse(bad.Json, "clips/bad.json"); });
    // The name handed to Parse must come back in the error, though no such file is read.
    EXPECT_EQ(e.File, "clips/bad.json");
    EXPECT_EQ(e.Field, bad.Field) << e.what();
    EXPECT_FALSE(e.Reason.empty());
  }
}

TEST(AnimationClip, MissingFileIsRefusedWithItsPath) {
  const ContentError e = RefusalOf([] { AnimationClip::Load(AssetDatabase(), "clips/no-such-clip.json"); });
  EXPECT_EQ(e.File, "clips/no-such-clip.json");
  // Only this part of the reason is fixed; the words around it may change.
  EXPECT_NE(e.Reason.find("cannot be opened"), std::string::npos) << e.what();
}

}  // namespace
}  // namespace engine
