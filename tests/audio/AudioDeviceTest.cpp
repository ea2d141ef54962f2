/*
 * Checks which output the audio device ends up with and what it reports when it opens. OpenAL's
 * choice of backend lasts for the life of a process, so the default-device cases run as gtest
 * death tests, each in a child. The child packs its result into the exit code and repeats the
 * report on stderr, and the parent checks both. The loopback test needs no child and runs in the
 * test process itself.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioVoice.h"

using engine::AudioDevice;
using engine::AudioOutput;

namespace {

// How OpenDefault went, as a child's exit code: the output, times ten, plus the number of report
// lines. The report is echoed so the parent can match its text.
[[noreturn]] void OpenDefaultAndExit() {
  // Capture starts here, so whatever a caller printed before this point is not counted as a report
  // line.
  testing::internal::CaptureStderr();
  AudioOutput output = AudioOutput::None;
  {
    // The inner block destroys the voice and the device before the capture is read, so lines
    // printed on closing count too. std::exit would not run the destructors of locals.
    AudioDevice device = AudioDevice::OpenDefault();
    output = device.Output();
    engine::AudioVoice voice(device);
    voice.Play();
  }
  const std::string report = testing::internal::GetCapturedStderr();
  std::cerr << report;
  int lines = 0;
  // Counts the report lines by their "audio: " prefix; searching from at + 1 keeps the loop from
  // finding the same one again.
  for (size_t at = report.find("audio: "); at != std::string::npos; at = report.find("audio: ", at + 1)) ++lines;
  std::exit(static_cast<int>(output) * 10 + lines);
}

// The code for exactly one report line. An output with value 2 gives 21; a second line would make
// it 22 and fail the test.
int ExitCode(AudioOutput output) { return static_cast<int>(output) * 10 + 1; }

// OpenAL picks its backend once per process, so each case runs in a freshly started process.
class AudioDeviceDefault : public ::testing::Test {
 protected:
  // The "threadsafe" style starts the test binary afresh for the child. A plain fork would inherit
  // whatever OpenAL state the parent already has.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(AudioDeviceDefault, NeverFailsAndReportsOnceWhatItOpened) {
  // This machine decides between a real device and the null output; either way one line says which.
  const char* bothCases =
      "audio: (playing on the default device '.+' at [0-9]+ Hz|no sound device could be opened; "
      "running on OpenAL's null output \\(No Output\\): sounds are mixed, nothing is heard)";
  // The predicate gets the raw wait status. WIFEXITED comes first, because WEXITSTATUS means
  // nothing for a child ended by a signal.
  EXPECT_EXIT(
      OpenDefaultAndExit(),
      [](int status) {
        return WIFEXITED(status) && (WEXITSTATUS(status) == ExitCode(AudioOutput::Device) ||
                                     WEXITSTATUS(status) == ExitCode(AudioOutput::NullOutput));
      },
      bothCases);
}

TEST_F(AudioDeviceDefault, WithoutAUsableBackendFallsBackToTheNullOutput) {
  // The variable is set inside the child, so the parent and the other tests keep their
  // environment.
  EXPECT_EXIT(
      {
        setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
        OpenDefaultAndExit();
      },
      testing::ExitedWithCode(ExitCode(AudioOutput::NullOutput)),
      "audio: no sound device could be opened; running on OpenAL's null output \\(No Output\\)");
}

TEST_F(AudioDeviceDefault, OpeningAgainAfterTheFallbackStillReportsTheNullOutput) {
  // The first device is opened and closed before the capture starts, so its report is not counted.
  // The second open finds the null driver already asked for in the environment, hence the
  // different wording.
  EXPECT_EXIT(
      {
        setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
        { AudioDevice first = AudioDevice::OpenDefault(); }
        OpenDefaultAndExit();
      },
      testing::ExitedWithCode(ExitCode(AudioOutput::NullOutput)),
      "audio: running on OpenAL's null output \\(No Output\\), as ALSOFT_DRIVERS=null asks");
}

TEST_F(AudioDeviceDefault, RunsWithoutSoundWhenOpenAlHasAlreadyChosenAFailingBackend) {
  // Opening the loopback first makes OpenAL settle on its backend, so switching to the null output
  // comes too late. What remains is no output at all, still with one report line.
  EXPECT_EXIT(
      {
        setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
        AudioDevice loopback = AudioDevice::OpenLoopback();
        OpenDefaultAndExit();
      },
      testing::ExitedWithCode(ExitCode(AudioOutput::None)),
      "audio: the default sound device failed to open, and OpenAL has already chosen its backend so "
      "the null output cannot be used; running without sound");
}

TEST(AudioDeviceLoopback, RefusesABadRateAndRunsWithoutSound) {
  testing::internal::CaptureStderr();
  AudioDevice device = AudioDevice::OpenLoopback(0);
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_EQ(device.Output(), AudioOutput::None);
  EXPECT_NE(report.find("sample rate 0 Hz is not positive"), std::string::npos) << report;

  AudioDevice good = AudioDevice::OpenLoopback(22050);
  EXPECT_EQ(good.Output(), AudioOutput::Loopback);
  EXPECT_EQ(good.SampleRate(), 22050);
  // The argument counts frames, and each frame holds a left and a right sample: 100 frames give
  // 200 values.
  EXPECT_EQ(good.RenderSamples(100).size(), 200u) << "stereo, interleaved";
  EXPECT_TRUE(good.RenderSamples(0).empty());
  EXPECT_TRUE(good.RenderSamples(-5).empty());
}

}  // namespace
