/*
 * Tests the audio source component inside a running engine, from the scene file through the asset
 * database to the mixed sound. The fixture writes a short tone, a mixer group and a scene into a
 * temporary folder, then loads the scene. Tests that listen switch the audio system to loopback
 * before loading, then step the engine and measure the captured mix. Times are positions in that
 * mix, so a test notes one, acts, steps on and looks at the span between. One test opens the
 * default output and therefore runs in a child process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneManager.h"
#include "tests/audio/CapturedMix.h"
#include "tests/audio/TestWav.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using audiotest::CapturedSeconds;
using audiotest::PeakBetween;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// Also used to work out the time windows below, so the written file and the expected end of sound
// stay in step.
constexpr float TONE_SECONDS = 0.2f;
constexpr float TONE_AMPLITUDE = 0.5f;

// Content with a 0.2 s tone and a half-gain mixer group, and a scene whose "Speaker" carries a source.
class AudioSourceContent : public testing_support::EngineTest {
 protected:
  // The files go under the root that the asset database has been given, so the "@sounds/..." and
  // "@audio/..." references resolve when a scene loads.
  AudioSourceContent() {
    Runtime->Service<AssetDatabase>().SetRoot(dir.Path());
    std::filesystem::create_directories(dir / "sounds");
    audiotest::WriteFile(dir / "sounds/tone.wav",
                         audiotest::WavBytes(audiotest::WavFormat{}, audiotest::SineS16(TONE_SECONDS, TONE_AMPLITUDE)));
    WriteFile(dir / "audio/Half.json", R"({"type": "AudioMixerGroup", "gain": 0.5})");
  }

  // The text is spliced in right after the clip field, so it must be empty or start with a comma.
  // Each call overwrites the same scene file. The speaker is the scene's sole root object, which
  // is why front() finds it.
  AudioSource& LoadSpeaker(const std::string& sourceFields) {
    WriteFile(dir / "scenes/s.json", R"({"type": "Scene", "objects": [{"name": "Speaker", "components": [
      {"type": "AudioSource", "clip": "@sounds/tone.wav")" +
                                         sourceFields + "}]}]}");
    SceneManager::SetBuildList({"scenes/s.json"});
    SceneManager::LoadScene(0);
    return *SceneManager::GetActiveScene().GetRootGameObjects().front()->GetComponent<AudioSource>();
  }

  const std::vector<float>& Mix() { return Runtime->Service<AudioSystem>().Captured(); }
  // The clock is the amount of sound captured so far, not wall time, so it moves on just when the
  // engine is stepped and the results do not depend on the machine's speed.
  double Now() { return CapturedSeconds(Mix()); }

  TempDir dir;
};

}  // namespace

TEST_F(AudioSourceContent, HeadlessEngineOpensNoOutputAndSourcesKeepTheirValues) {
  AudioSource& source = LoadSpeaker(R"(, "loop": true, "volume": 1.5, "pitch": 2)");
  EXPECT_EQ(Runtime->Service<AudioSystem>().Device().Output(), AudioOutput::None);
  // Loopback can be chosen only before an output is open, which is why the listening tests ask for
  // it ahead of LoadSpeaker.
  EXPECT_FALSE(Runtime->Service<AudioSystem>().UseLoopback()) << "the output is open already";
  ASSERT_TRUE(source.Clip());
  EXPECT_NEAR(source.Clip()->Clip.Length(), TONE_SECONDS, 1e-3f) << "the file is read and checked all the same";
  EXPECT_TRUE(source.Loop());
  EXPECT_FLOAT_EQ(source.Volume(), 1.0f) << "clamped to 0..1";
  EXPECT_FLOAT_EQ(source.Pitch(), 2.0f);
  // NaN cannot be clamped to a range, so it is ignored and the earlier 1.0 stays.
  source.SetVolume(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(source.Volume(), 1.0f);
  source.Play();
  Frames(2);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(Mix().empty());
}

TEST_F(AudioSourceContent, PlayStartsTheClipFromItsBeginningThroughItsGroup) {
  ASSERT_TRUE(Runtime->Service<AudioSystem>().UseLoopback());
  AudioSource& source = LoadSpeaker(R"(, "outputAudioMixerGroup": "@audio/Half.json")");
  ASSERT_EQ(source.OutputMixerGroup()->Group().Name(), "Half");
  Frames(6);
  EXPECT_EQ(PeakBetween(Mix(), 0, Now()), 0.0f) << "nothing plays before Play";

  // Marks the start of the first Play; the span up to the second one holds just the tone heard
  // through the half-gain group.
  const double first = Now();
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  Frames(6);  // 0.1 s, half the tone
  const double second = Now();
  source.Play();  // restarts: the tone lasts its whole length again from here
  Seconds(0.5);
  const float throughGroup = PeakBetween(Mix(), first, second);
  EXPECT_GT(throughGroup, 0.05f);
  // The first pass would have ended 0.1 s after the second Play. Sound at 0.18 to 0.19 s can
  // therefore come only from a restart.
  EXPECT_GT(PeakBetween(Mix(), second + TONE_SECONDS - 0.02, second + TONE_SECONDS - 0.01), 0.05f);
  EXPECT_EQ(PeakBetween(Mix(), second + TONE_SECONDS + 0.01, Now()), 0.0f);
  EXPECT_FALSE(source.IsPlaying());

  // Volume times the group's gain is what is heard.
  source.SetOutputMixerGroup(nullptr);
  // The reference peak was played at volume 1 through a gain of 0.5. Without the group, volume 0.5
  // should match it (ratio 1) and volume 1 should double it (ratio 2).
  for (const float volume : {0.5f, 1.0f}) {
    source.SetVolume(volume);
    const double start = Now();
    source.Play();
    // Longer than the 0.2 s tone, so each volume is measured with nothing left over from the one
    // before.
    Seconds(0.3);
    EXPECT_NEAR(PeakBetween(Mix(), start, Now()) / throughGroup, volume / 0.5f, 0.05f) << "volume " << volume;
  }
}

TEST_F(AudioSourceContent, LoopPlaysOnUntilStoppedDisabledOrDeactivated) {
  ASSERT_TRUE(Runtime->Service<AudioSystem>().UseLoopback());
  AudioSource& source = LoadSpeaker(R"(, "loop": true)");
  struct Case {
    const char* name;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    void (*silence)(AudioSource&);
  };
  const Case cases[] = {
      {"Stop", [](AudioSource& s) { s.Stop(); }},
      {"SetEnabled(false)", [](AudioSource& s) { s.SetEnabled(false); }},
      {"SetActive(false)", [](AudioSource& s) { s.gameObject()->SetActive(false); }},
  };
  for (const Case& c : cases) {
    // Undoes what the case before did, since a disabled or deactivated source would refuse the
    // Play below.
    source.SetEnabled(true);
    source.gameObject()->SetActive(true);
    source.Play();
    const double start = Now();
    Seconds(1.0);
    EXPECT_TRUE(source.IsPlaying()) << c.name;
    // Listens from 0.8 s on, four clip lengths in, where a source that did not loop would long be
    // silent.
    EXPECT_GT(PeakBetween(Mix(), start + 0.8, Now()), 0.1f) << c.name << ": the loop goes on past the clip";
    c.silence(source);
    EXPECT_FALSE(source.IsPlaying()) << c.name;
    const double stopped = Now();
    Seconds(0.2);
    // Skips the first 0.02 s after the stop, leaving room for a short fade-out before exact
    // silence is required.
    EXPECT_EQ(PeakBetween(Mix(), stopped + 0.02, Now()), 0.0f) << c.name;
    source.Play();
    // After Stop the source is still active and may play again, so the refusal is checked just for
    // the other two cases.
    if (!source.IsActiveAndEnabled()) {
      EXPECT_FALSE(source.IsPlaying()) << c.name << ": an inactive source refuses Play";
    }
  }
}

// OpenAL picks its backend once per process, and the fallback marks the environment: run apart.
TEST(AudioSystem, AnEngineWithAScreenOpensTheDefaultOutputOrAFallbackAndNeverFails) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child exits with 0 only if a non-loopback output was opened, loopback was then refused,
  // and nothing was captured. The parent also wants an "audio: " report, whichever output the
  // machine offers.
  EXPECT_EXIT(
      {
        EngineOptions options;
        options.HasScreen = true;
        Engine withScreen(options);
        AudioSystem& audio = withScreen.Service<AudioSystem>();
        const bool opened = audio.Device().Output() != AudioOutput::Loopback && !audio.UseLoopback();
        GameObject::Create("Speaker").AddComponent<AudioSource>().Play();  // no clip: nothing plays, nothing fails
        withScreen.Step(1.0 / 60.0);
        std::exit(opened && audio.Captured().empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "audio: ");
}

TEST_F(AudioSourceContent, ABrokenSoundFileIsRefusedWithItsPath) {
  // Begins like a WAV file but holds no usable chunks, so it has to be refused for its content.
  WriteFile(dir / "sounds/broken.wav", "RIFF....WAVEjunk");
  // Catches the exception by hand because the message has to be read; the path in it tells which
  // content file to mend.
  try {
    Runtime->Service<AssetDatabase>().Load<AudioClipAsset>("sounds/broken.wav");
    FAIL() << "a broken file must be refused";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("sounds/broken.wav"), std::string::npos) << e.what();
  }
}
