#pragma once
// A loopback device, a scratch folder for WAV files and ways to read the rendered mix.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "tests/audio/TestWav.h"

namespace audiotest {

class LoopbackFixture : public ::testing::Test {
 protected:
  static constexpr int RATE = engine::AudioDevice::LoopbackSampleRate;
  // Below this a rendered sample counts as silence; our test tones peak far above it.
  static constexpr float SILENCE = 1e-4f;

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    Folder = std::filesystem::temp_directory_path() /
             ("quorvel_audio_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::create_directories(Folder);
    ASSERT_EQ(Device.Output(), engine::AudioOutput::Loopback);
  }

  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
  }

  std::filesystem::path WriteWav(const std::string& name, const std::vector<uint8_t>& bytes) {
    const auto path = Folder / name;
    WriteFile(path, bytes);
    return path;
  }

  // A 16-bit mono 441 Hz sine loaded on the device.
  engine::AudioClip Tone(float seconds, float amplitude = 0.5f) {
    const std::string name = "tone_" + std::to_string(++ClipCount) + ".wav";
    WriteWav(name, WavBytes(WavFormat{}, SineS16(seconds, amplitude)));
    return LoadWav(name);
  }

  // The WAV file `name` of the scratch folder, read as the engine reads content.
  engine::AudioClip LoadWav(const std::string& name) {
    engine::AssetDatabase assets;
    assets.SetRoot(Folder);
    return engine::AudioClip::Load(Device, assets, name);
  }

  std::vector<float> Render(float seconds) {
    return Device.RenderSamples(static_cast<int>(std::lround(seconds * RATE)));
  }

  static float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
  }

  // Seconds from the start of `samples` to the end of the last audible frame; 0 when silent.
  static float SoundEnd(const std::vector<float>& samples) {
    for (size_t i = samples.size(); i > 0; --i) {
      if (std::abs(samples[i - 1]) > SILENCE) {
        return static_cast<float>((i - 1) / engine::AudioDevice::LoopbackChannels + 1) / RATE;
      }
    }
    return 0.0f;
  }

  engine::AudioDevice Device = engine::AudioDevice::OpenLoopback();
  std::filesystem::path Folder;
  int ClipCount = 0;
};

}  // namespace audiotest
