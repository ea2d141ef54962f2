/*
 * Checks the game's WAV files twice over: once from their raw bytes and once through the engine's
 * loader. The first test walks the name list, parses each file by hand for format and peak, loads
 * it on the loopback device and compares its bytes with those of earlier files. The second needs
 * only the samples of the looping hum.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "tests/audio/LoopbackFixture.h"

namespace {

const char* const GAME_SOUNDS[] = {"unit_drawn",  "strike",         "shot",         "unit_death",
                                   "bomb_moving", "explosion",      "win_jingle",   "loss_jingle",
                                   "claim",       "upgrade_bought", "button_click", "button_refused"};

struct WavHeader {
  int FormatTag = 0, Channels = 0, SampleRate = 0, Bits = 0;
  std::vector<int16_t> Samples;  // when 16-bit
};

// Little-endian, as WAV stores numbers: bytes 44 AC 00 00 give 0xAC44, 44100. The top byte is cast
// first because shifting it as an int could reach the sign bit.
uint32_t ReadU32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t ReadU16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

// Reads the fmt and data chunks straight from the bytes, to check what the synthesiser wrote.
WavHeader ReadWav(const std::vector<uint8_t>& bytes) {
  WavHeader wav;
  // Chunks follow the 12-byte RIFF header, each with a 4-byte tag and a 4-byte size. A 16-byte fmt
  // chunk at 12 has its body at 20, so the next chunk starts at 36.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string tag(bytes.begin() + at, bytes.begin() + at + 4);
    const uint32_t size = ReadU32(bytes, at + 4);
    const size_t body = at + 8;
    // A chunk that claims more bytes than remain ends the walk, so a cut-off data chunk yields no
    // samples.
    if (body + size > bytes.size()) break;
    if (tag == "fmt ") {
      wav.FormatTag = ReadU16(bytes, body);
      wav.Channels = ReadU16(bytes, body + 2);
      wav.SampleRate = static_cast<int>(ReadU32(bytes, body + 4));
      wav.Bits = ReadU16(bytes, body + 14);
    } else if (tag == "data" && wav.Bits == 16) {
      for (size_t i = 0; i + 1 < size; i += 2) wav.Samples.push_back(static_cast<int16_t>(ReadU16(bytes, body + i)));
    }
    // Odd-sized chunks carry one pad byte; without skipping it the next tag would be read one byte
    // early.
    at = body + size + (size & 1);
  }
  return wav;
}

class GameSounds : public audiotest::LoopbackFixture {};

TEST_F(GameSounds, AreShortNormalisedMono16BitFilesThatLoad) {
  std::map<std::vector<uint8_t>, std::string> seen;
  for (const char* name : GAME_SOUNDS) {
    const auto path = std::filesystem::path(QUORVEL_ASSETS_DIR) / "sounds" / (std::string(name) + ".wav");
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const WavHeader wav = ReadWav(bytes);
    EXPECT_EQ(wav.FormatTag, 1) << name;
    EXPECT_EQ(wav.Channels, 1) << name;
    EXPECT_EQ(wav.SampleRate, 44100) << name;
    ASSERT_EQ(wav.Bits, 16) << name;

    int peak = 0;
    for (int16_t s : wav.Samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LT(peak, 32767) << name << " clips";
    EXPECT_GT(peak, 26000) << name << " is not normalised";

    const engine::AudioClip loaded =
        engine::AudioClip::Load(Device, engine::AssetDatabase(), "sounds/" + std::string(name) + ".wav");
    ASSERT_TRUE(loaded) << name;
    EXPECT_GE(loaded.Length(), 0.05f) << name;
    EXPECT_LE(loaded.Length(), 2.0f) << name;

    // When the bytes are already a key, emplace keeps the earlier entry, so `other` names the
    // first file with this content.
    const auto [other, fresh] = seen.emplace(bytes, name);
    EXPECT_TRUE(fresh) << name << " is the same file as " << other->second;
  }
}

TEST_F(GameSounds, BombHumLoopsWithoutASeam) {
  std::ifstream in(std::filesystem::path(QUORVEL_ASSETS_DIR) / "sounds" / "bomb_moving.wav", std::ios::binary);
  const WavHeader wav = ReadWav({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  // With only two samples the seam would equal the single inner step and the comparison below
  // could not fail.
  ASSERT_GT(wav.Samples.size(), 2u);
  int largestStep = 0;
  for (size_t i = 1; i < wav.Samples.size(); ++i) {
    largestStep = std::max(largestStep, std::abs(wav.Samples[i] - wav.Samples[i - 1]));
  }
  EXPECT_LE(std::abs(wav.Samples.front() - wav.Samples.back()), largestStep)
      << "the step from the last sample back to the first is no larger than any inside the hum";
}

}  // namespace
