/*
 * Tests a single playing voice by listening to it: the tests set up voices on a loopback device,
 * render a stretch of the mix and measure its peak and where the sound ends. Rendering is what
 * moves time on, so the order of Play, Render and the checks is part of each test. Loudness is
 * mostly compared as a ratio to a reference peak, which leaves the device's own mixing level out
 * of the result. Other tests cover refused values, lifetimes, running out of sources and a device
 * with no output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioVoice.h"
#include "tests/audio/LoopbackFixture.h"

using engine::AudioMixerGroup;
using engine::AudioVoice;

namespace {

class AudioVoiceLoopback : public audiotest::LoopbackFixture {
 protected:
  // Peak of a 0.2 s tone played at `volume` through a group of `groupGain`.
  float PlayedPeak(float volume, float groupGain) {
    // The voice and the group are new for each call and gone on return, so no setting or sound
    // carries over into the next measurement.
    AudioVoice voice(Device);
    AudioMixerGroup group("Effects", groupGain);
    voice.SetClip(Tone(0.2f));
    voice.SetVolume(volume);
    voice.SetMixerGroup(group);
    voice.Play();
    // Renders past the end of the 0.2 s tone, so the peak covers all of it.
    return Peak(Render(0.3f));
  }
};

TEST_F(AudioVoiceLoopback, PlayedClipShowsUpInTheMixAndEndsWithIt) {
  AudioVoice voice(Device);
  voice.SetClip(Tone(0.25f, 0.5f));
  EXPECT_EQ(Peak(Render(0.1f)), 0.0f) << "nothing plays before Play";

  voice.Play();
  EXPECT_TRUE(voice.IsPlaying());
  const auto mix = Render(0.5f);
  EXPECT_GT(Peak(mix), 0.2f);
  // The render is twice as long as the clip, so an end near 0.25 s is the clip's own end and not
  // the end of the buffer.
  EXPECT_NEAR(SoundEnd(mix), 0.25f, 0.01f);
  EXPECT_FALSE(voice.IsPlaying()) << "a clip that has ended stops its voice";
}

TEST_F(AudioVoiceLoopback, EffectiveGainIsVolumeTimesGroupGain) {
  // The peak at full gain divides out the tone's amplitude and the mixer's level. Volume 0.5
  // through a group gain of 0.5 must then come out at 0.25.
  const float full = PlayedPeak(1.0f, 1.0f);
  ASSERT_GT(full, 0.2f);
  struct Case {
    float Volume, GroupGain;
  };
  for (const Case c :
       {Case{0.5f, 1.0f}, Case{0.25f, 1.0f}, Case{1.0f, 0.5f}, Case{0.5f, 0.5f}, Case{0.0f, 1.0f}, Case{1.0f, 0.0f}}) {
    EXPECT_NEAR(PlayedPeak(c.Volume, c.GroupGain) / full, c.Volume * c.GroupGain, 0.02f)
        << "volume " << c.Volume << ", group gain " << c.GroupGain;
  }
}

TEST_F(AudioVoiceLoopback, GroupGainChangeReachesPlayingVoices) {
  AudioMixerGroup group("Effects");
  AudioVoice first(Device);
  AudioVoice second(Device);
  // Both voices start with no render between them, so their tones line up and add. The amplitude
  // of 0.25 leaves room for the sum.
  for (AudioVoice* voice : {&first, &second}) {
    voice->SetClip(Tone(1.0f, 0.25f));
    voice->SetLoop(true);
    voice->SetMixerGroup(group);
    voice->Play();
  }
  const float before = Peak(Render(0.2f));
  ASSERT_GT(before, 0.1f);

  // A copy is a handle to the same group: a gain set through it reaches the voices that were given
  // the original.
  AudioMixerGroup sameGroup = group;
  EXPECT_TRUE(sameGroup.SetGain(0.5f));
  EXPECT_FLOAT_EQ(first.EffectiveGain(), 0.5f);
  Render(0.05f);  // lets the gain ramp settle
  // Both voices now play at half gain, so their sum is half of what it was.
  EXPECT_NEAR(Peak(Render(0.2f)) / before, 0.5f, 0.03f);

  // Without a group this voice returns to full gain, while the first falls to zero with the group.
  // One of two equal voices gives 0.5 again, so the ratio stays the same though its cause differs.
  second.SetMixerGroup(AudioMixerGroup{});
  group.SetGain(0.0f);
  Render(0.05f);
  EXPECT_NEAR(Peak(Render(0.2f)) / before, 0.5f, 0.03f) << "only the ungrouped voice is heard";
}

TEST_F(AudioVoiceLoopback, PitchTwoPlaysTheClipInHalfTheTime) {
  AudioVoice voice(Device);
  voice.SetClip(Tone(0.4f));
  struct Case {
    float Pitch, Seconds;
  };
  // The playing time is the clip's length divided by the pitch: 0.4 s lasts 0.2 s at pitch 2 and
  // 0.8 s at 0.5. The 1 s render outlasts them all, so each pass begins with the voice at rest.
  for (const Case c : {Case{1.0f, 0.4f}, Case{2.0f, 0.2f}, Case{0.5f, 0.8f}}) {
    voice.SetPitch(c.Pitch);
    voice.Play();
    EXPECT_NEAR(SoundEnd(Render(1.0f)), c.Seconds, 0.01f) << "pitch " << c.Pitch;
  }
}

TEST_F(AudioVoiceLoopback, LoopingVoiceKeepsPlayingPastTheClipEnd) {
  AudioVoice voice(Device);
  voice.SetClip(Tone(0.1f));
  voice.SetLoop(true);
  voice.Play();
  Render(0.5f);
  EXPECT_TRUE(voice.IsPlaying());
  EXPECT_GT(Peak(Render(0.1f)), 0.2f) << "still heard after five clip lengths";

  // The current pass has at most 0.1 s left, so 0.2 s is enough for it to run out.
  voice.SetLoop(false);
  Render(0.2f);
  EXPECT_FALSE(voice.IsPlaying()) << "clearing the loop lets the current pass end";
}

TEST_F(AudioVoiceLoopback, StopSilencesAndPlayAfterStopStartsOver) {
  AudioVoice voice(Device);
  voice.SetClip(Tone(1.0f));
  voice.Play();
  Render(0.3f);
  voice.Stop();
  EXPECT_FALSE(voice.IsPlaying());
  Render(0.01f);  // the short fade-out OpenAL applies on stop
  EXPECT_EQ(Peak(Render(0.2f)), 0.0f);

  voice.Play();
  // A voice that resumed would sound for about 0.7 s; the full 1.0 s shows that Stop went back to
  // the beginning.
  EXPECT_NEAR(SoundEnd(Render(1.5f)), 1.0f, 0.01f) << "the whole clip plays again";
}

TEST_F(AudioVoiceLoopback, PlayOnAPlayingVoiceRestartsIt) {
  AudioVoice voice(Device);
  voice.SetClip(Tone(0.5f));
  voice.Play();
  // Leaves 0.2 s of the clip unplayed. If the second Play did nothing, the sound would end there
  // and not after 0.5 s.
  Render(0.3f);
  voice.Play();
  EXPECT_TRUE(voice.IsPlaying());
  EXPECT_NEAR(SoundEnd(Render(1.0f)), 0.5f, 0.01f) << "a full clip length after the second Play";
}

TEST_F(AudioVoiceLoopback, GainAndPitchSetBeforePlayHoldFromTheFirstSample) {
  AudioVoice reference(Device);
  reference.SetClip(Tone(0.2f));
  reference.Play();
  const float full = Peak(Render(0.05f));
  // Lets the reference tone finish, so the next render holds the second voice alone.
  Render(0.3f);

  AudioVoice voice(Device);
  voice.SetClip(Tone(0.2f));
  voice.SetVolume(0.5f);
  voice.SetPitch(2.0f);
  voice.Play();
  // Only the first 0.05 s is examined, since a gain or pitch that arrived late would show there
  // and be lost in a longer render.
  const auto start = Render(0.05f);
  EXPECT_NEAR(Peak(start) / full, 0.5f, 0.03f);
  int upCrossings = 0;
  // The step of 2 stays on the left channel of the interleaved mix, and a rise from below zero
  // counts once per cycle. 441 Hz at pitch 2 for 0.05 s gives 44.1 cycles.
  for (size_t i = 2; i < start.size(); i += 2) upCrossings += start[i - 2] < 0.0f && start[i] >= 0.0f;
  EXPECT_NEAR(upCrossings, 44, 2) << "a 441 Hz tone at pitch 2 crosses zero 882 times a second";
}

// Two rules apply: NaN and infinities return false and leave the old value, while finite values
// out of range return true and are clamped to the nearest limit.
TEST_F(AudioVoiceLoopback, BadValuesAreRefusedOrClamped) {
  AudioVoice voice(Device);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_TRUE(voice.SetVolume(0.3f));
  EXPECT_FALSE(voice.SetVolume(nan));
  EXPECT_FALSE(voice.SetVolume(-inf));
  EXPECT_FLOAT_EQ(voice.Volume(), 0.3f);
  EXPECT_TRUE(voice.SetVolume(7.0f));
  EXPECT_FLOAT_EQ(voice.Volume(), AudioVoice::MaxVolume);
  EXPECT_TRUE(voice.SetVolume(-1.0f));
  EXPECT_FLOAT_EQ(voice.Volume(), AudioVoice::MinVolume);

  EXPECT_FALSE(voice.SetPitch(nan));
  EXPECT_FLOAT_EQ(voice.Pitch(), 1.0f);
  EXPECT_TRUE(voice.SetPitch(0.0f));
  EXPECT_FLOAT_EQ(voice.Pitch(), AudioVoice::MinPitch);
  EXPECT_TRUE(voice.SetPitch(100.0f));
  EXPECT_FLOAT_EQ(voice.Pitch(), AudioVoice::MaxPitch);

  AudioMixerGroup group("Music", nan);
  // A constructor cannot report a refusal, so a NaN gain falls back to full gain.
  EXPECT_FLOAT_EQ(group.Gain(), AudioMixerGroup::MaxGain);
  EXPECT_FALSE(group.SetGain(inf));
  EXPECT_TRUE(group.SetGain(2.0f));
  EXPECT_FLOAT_EQ(group.Gain(), AudioMixerGroup::MaxGain);
  EXPECT_FALSE(AudioMixerGroup{}.SetGain(0.5f)) << "the none group has no gain to set";
}

TEST_F(AudioVoiceLoopback, WithoutAClipPlayDoesNothing) {
  AudioVoice voice(Device);
  voice.Play();
  EXPECT_FALSE(voice.IsPlaying());
  voice.SetClip(Tone(1.0f));
  voice.Play();
  voice.SetClip(engine::AudioClip{});
  EXPECT_FALSE(voice.IsPlaying()) << "changing the clip stops the voice";
  EXPECT_EQ(Peak(Render(0.1f)), 0.0f);
}

// The clip comes from the fixture's device and the voice belongs to another. The voice must stay
// without a clip, and the report must name the clip's path.
TEST_F(AudioVoiceLoopback, ClipOfAnotherDeviceIsRefused) {
  auto other = engine::AudioDevice::OpenLoopback();
  ASSERT_EQ(other.Output(), engine::AudioOutput::Loopback);
  AudioVoice voice(other);
  const engine::AudioClip clip = Tone(0.1f);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(voice.SetClip(clip));
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find(clip.Path()), std::string::npos) << report;
  EXPECT_FALSE(voice.Clip());
}

TEST_F(AudioVoiceLoopback, TwoDevicesMixIndependently) {
  auto other = engine::AudioDevice::OpenLoopback();
  AudioVoice here(Device);
  here.SetClip(Tone(0.2f));
  here.Play();
  AudioVoice there(other);
  // Rendering one device neither picks up the other's voice nor uses up its playing time; the tone
  // is still there for the next line.
  EXPECT_EQ(Peak(other.RenderSamples(4410)), 0.0f);
  EXPECT_GT(Peak(Render(0.1f)), 0.2f);
  EXPECT_TRUE(here.IsPlaying());
  EXPECT_FALSE(there.IsPlaying());
}

TEST_F(AudioVoiceLoopback, VoicesAndClipsMayOutliveTheirDeviceAndGroup) {
  auto voice = std::make_unique<AudioVoice>(Device);
  auto group = std::make_unique<AudioMixerGroup>("Effects", 0.5f);
  voice->SetClip(Tone(0.2f));
  voice->SetMixerGroup(*group);
  voice->Play();
  // Drops the test's own handle; the voice must go on with the gain it was given and not lose it
  // or jump to full.
  group.reset();
  EXPECT_FLOAT_EQ(voice->EffectiveGain(), 0.5f) << "the voice keeps its group's gain";
  { engine::AudioDevice gone = std::move(Device); }
  EXPECT_TRUE(voice->IsPlaying()) << "the voice keeps the device's mixer alive";
  // The voice is destroyed last, after the device handle has gone, to show that this order of
  // teardown works.
  voice.reset();
}

TEST_F(AudioVoiceLoopback, VoicesBeyondOpenAlsSourcesAreSilentAndReportedOnce) {
  const engine::AudioClip clip = Tone(0.1f);
  std::vector<AudioVoice> voices;
  testing::internal::CaptureStderr();
  // 300 goes past the 256 sources expected by default. The vector also grows without a reserve, so
  // voices already made are moved to new storage and must still work afterwards.
  for (int i = 0; i < 300; ++i) voices.emplace_back(Device);
  const std::string report = testing::internal::GetCapturedStderr();
  // First and last match being the same means the text occurs at most once. With no match both are
  // npos and equal too, so the next check is needed to show that it occurs at all.
  EXPECT_EQ(report.find("no more sources"), report.rfind("no more sources")) << report;
  ASSERT_NE(report.find("no more sources"), std::string::npos) << "OpenAL Soft gives 256 by default";

  // A voice without a source still accepts and keeps its settings, so callers need no special
  // case; it just never starts.
  AudioVoice& last = voices.back();
  EXPECT_TRUE(last.SetClip(clip));
  EXPECT_TRUE(last.SetVolume(0.5f));
  last.Play();
  EXPECT_FALSE(last.IsPlaying());
  EXPECT_FLOAT_EQ(last.Volume(), 0.5f);
  // The first voice got a source before they ran out and is not affected by the shortage.
  voices.front().SetClip(clip);
  voices.front().Play();
  EXPECT_TRUE(voices.front().IsPlaying());
}

TEST(AudioVoiceNone, KeepsItsValuesAndNeverPlays) {
  auto device = engine::AudioDevice::OpenNone();
  EXPECT_EQ(device.Output(), engine::AudioOutput::None);
  EXPECT_TRUE(device.RenderSamples(256).empty());
  AudioMixerGroup group("Effects", 0.5f);
  AudioVoice voice(device);
  voice.SetLoop(true);
  voice.SetVolume(0.8f);
  voice.SetPitch(1.5f);
  voice.SetMixerGroup(group);
  voice.Play();
  // Stop comes after a Play that started nothing, and Play is tried again, so no order of calls
  // makes the voice report that it is playing.
  voice.Stop();
  voice.Play();
  EXPECT_FALSE(voice.IsPlaying());
  EXPECT_TRUE(voice.Loop());
  EXPECT_FLOAT_EQ(voice.Volume(), 0.8f);
  EXPECT_FLOAT_EQ(voice.Pitch(), 1.5f);
  EXPECT_EQ(voice.MixerGroup(), group);
  // The gain is worked out from the stored values, 0.8 × 0.5 = 0.4, and so does not need an
  // output.
  EXPECT_FLOAT_EQ(voice.EffectiveGain(), 0.4f);
}

}  // namespace
