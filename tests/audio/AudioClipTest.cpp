/*
 * Checks how WAV files become clips: which formats load, what length and layout they report, and
 * why the others are refused. The tests build the bytes in memory, write them into the fixture's
 * folder and load them by relative name. Good files are also played through a voice, and the
 * rendered mix is measured, so a clip with a right header but wrong samples would still fail. The
 * last test decodes straight from memory on a device without output.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "tests/audio/LoopbackFixture.h"
#include "tests/support/Refusal.h"

using audiotest::WavBytes;
using audiotest::WavFormat;
using engine::AudioClip;
using testing_support::RefusalOf;

namespace {

class AudioClipLoad : public audiotest::LoopbackFixture {};

TEST_F(AudioClipLoad, PcmFilesLoadWithTheirLengthAndPlay) {
  struct Case {
    WavFormat Format;
    float Seconds;
  };
  // Each format lists its tag (1 is PCM), channels, sample rate and bits per sample.
  const Case cases[] = {
      {{1, 1, 22050, 8}, 0.25f},
      {{1, 2, 44100, 16}, 0.5f},
      {{1, 1, 11025, 16}, 1.0f},
      {{1, 2, 48000, 8}, 0.1f},
  };
  for (const Case& c : cases) {
    // The cast cuts off a part frame: 0.25 s at 22050 Hz is 5512.5, so 5512 frames are written.
    // The length is then about 0.00002 s short, within the tolerance used below.
    const auto frames = static_cast<size_t>(c.Seconds * static_cast<float>(c.Format.SampleRate));
    std::vector<uint8_t> data;
    for (size_t i = 0; i < frames * c.Format.Channels; ++i) {
      // Dividing by the channel count first gives the frame, so both channels of a frame get the
      // same level. The wave flips every 40 frames; in stereo, samples 0 to 79 are high and 80 to
      // 159 low.
      const bool high = (i / c.Format.Channels / 40) % 2 == 0;  // a square wave, loud in every channel
      if (c.Format.BitsPerSample == 8) {
        // 8-bit WAV samples are unsigned with silence at 128, so 192 and 64 lie equally far above
        // and below it.
        data.push_back(high ? 192 : 64);
      } else {
        // The cast by way of int16_t keeps the two's complement bits of the negative level: -16000
        // is written as 49536.
        audiotest::PutU16(data, static_cast<uint16_t>(static_cast<int16_t>(high ? 16000 : -16000)));
      }
    }
    const std::string label = std::to_string(c.Format.BitsPerSample) + "-bit, " + std::to_string(c.Format.Channels) +
                              " ch, " + std::to_string(c.Format.SampleRate) + " Hz";
    WriteWav("ok.wav", WavBytes(c.Format, data));
    const AudioClip loaded = LoadWav("ok.wav");
    ASSERT_TRUE(loaded) << label;
    EXPECT_EQ(loaded.Path(), "ok.wav");
    EXPECT_EQ(loaded.Frames(), static_cast<int>(frames)) << label;
    EXPECT_EQ(loaded.Channels(), c.Format.Channels) << label;
    EXPECT_EQ(loaded.SampleRate(), static_cast<int>(c.Format.SampleRate)) << label;
    EXPECT_NEAR(loaded.Length(), c.Seconds, 1e-4f) << label;

    engine::AudioVoice voice(Device);
    voice.SetClip(loaded);
    voice.Play();
    // Rendering 0.1 s past the clip lets its end fall inside the mix, where SoundEnd can find it.
    const auto mix = Render(c.Seconds + 0.1f);
    EXPECT_GT(Peak(mix), 0.2f) << label;
    EXPECT_NEAR(SoundEnd(mix), c.Seconds, 0.01f) << label;
  }
}

TEST_F(AudioClipLoad, BadFilesAreRefusedWithTheirPathAndReason) {
  const std::vector<uint8_t> good = WavBytes(WavFormat{}, audiotest::SineS16(0.1f, 0.5f));
  // These buffers hold 4410 whole frames in their own format: 4 bytes for a mono float, 6 for
  // three 16-bit channels, 3 for a 24-bit mono sample. The format is then what gets them refused,
  // not a broken length.
  const std::vector<uint8_t> floatSamples(4 * 4410, 0);
  const std::vector<uint8_t> threeChannels(6 * 4410, 0);
  const std::vector<uint8_t> wide(3 * 4410, 0);
  // A few bytes that claim gigabytes of samples: SDL would allocate the gigabytes before reading.
  std::vector<uint8_t> claimsGigabytes = good;
  // The samples start at byte 44, so cutting the file to 93 bytes leaves the 49 that the expected
  // message names.
  claimsGigabytes.resize(93);
  // Bytes 40 to 43 hold the data chunk's size, lowest byte first: 10 a0 a0 a0 reads as 0xa0a0a010,
  // or 2694881296.
  for (int i = 0; i < 4; ++i) claimsGigabytes[40 + i] = std::array<uint8_t, 4>{0x10, 0xa0, 0xa0, 0xa0}[i];
  // SDL also reads a file that starts at "WAVE", without the RIFF header.
  const std::vector<uint8_t> withoutRiffHeader(claimsGigabytes.begin() + 8, claimsGigabytes.end());
  std::filesystem::create_directories(Folder / "folder.wav");
  struct Case {
    const char* Name;
    std::vector<uint8_t> Bytes;
    const char* Reason;
    // False for the two names that must not be written: one has to be absent, the other is already
    // a directory.
    bool Write = true;
  };
  const std::vector<Case> cases = {
      {"missing.wav", {}, "cannot be opened", false},
      {"folder.wav", {}, "is a directory, not a file", false},
      {"empty.wav", {}, "not a readable WAV file"},
      {"noise.wav", std::vector<uint8_t>(1000, 0x5a), "not a readable WAV file"},
      {"truncated.wav", std::vector<uint8_t>(good.begin(), good.begin() + 20), "not a readable WAV file"},
      {"float.wav", WavBytes({3, 1, 44100, 32}, floatSamples), "not 8- or 16-bit PCM (32-bit float)"},
      {"wide.wav", WavBytes({1, 1, 44100, 24}, wide), "not 8- or 16-bit PCM (32-bit)"},
      {"three.wav", WavBytes({1, 3, 44100, 16}, threeChannels), "3 channels"},
      {"silent.wav", WavBytes(WavFormat{}, {}), "no samples"},
      {"claims.wav", claimsGigabytes, "chunk \"data\" claims 2694881296 bytes, the file holds 49 after it"},
      {"headless.wav", withoutRiffHeader, "chunk \"data\" claims 2694881296 bytes, the file holds 49 after it"},
  };
  for (const Case& c : cases) {
    if (c.Write) audiotest::WriteFile(Folder / c.Name, c.Bytes);
    const engine::ContentError refusal = RefusalOf([&] { LoadWav(c.Name); });
    // The refusal must name the file as the caller gave it, relative to the content folder.
    EXPECT_EQ(refusal.File, c.Name);
    EXPECT_NE(refusal.Reason.find(c.Reason), std::string::npos) << c.Name << ": " << refusal.what();
  }
}

// Decoding and measuring need no output, so content can be checked on a machine without sound.
TEST(AudioClipNone, LoadsAndMeasuresWithoutADevice) {
  auto device = engine::AudioDevice::OpenNone();
  const std::vector<uint8_t> bytes = WavBytes(WavFormat{}, audiotest::SineS16(0.3f, 0.5f));
  const AudioClip loaded = AudioClip::Decode(device, std::string(bytes.begin(), bytes.end()), "tone.wav");
  ASSERT_TRUE(loaded);
  EXPECT_NEAR(loaded.Length(), 0.3f, 1e-4f);

  engine::AudioVoice voice(device);
  // The voice accepts the clip, so the caller sees no error; Play then simply does not start it.
  EXPECT_TRUE(voice.SetClip(loaded));
  voice.Play();
  EXPECT_FALSE(voice.IsPlaying());
  EXPECT_FALSE(AudioClip{});
  EXPECT_EQ(AudioClip{}.Length(), 0.0f);
}

}  // namespace
