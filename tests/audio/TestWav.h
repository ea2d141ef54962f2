/*
 * Builds WAV files in memory and writes them to disk as input for the audio tests. A sine
 * generator supplies raw sample bytes, the file builder puts a 44-byte header in front of them,
 * and the result goes to a path the caller chooses. Format fields are written as given, without
 * validation, so a test can describe a file that a loader should reject.
 */
#pragma once
// Writes small WAV files for the audio tests, well-formed or broken on purpose.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace audiotest {

struct WavFormat {
  uint16_t FormatTag = 1;  // 1 PCM, 3 IEEE float
  uint16_t Channels = 1;
  uint32_t SampleRate = 44100;
  uint16_t BitsPerSample = 16;
};

// Low byte first, as WAV requires, whatever the host's byte order.
inline void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Copies exactly four characters without a terminator, so short tags need padding, as in "fmt ".
inline void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// A whole RIFF/WAVE file around `data`, the raw sample bytes.
inline std::vector<uint8_t> WavBytes(const WavFormat& format, const std::vector<uint8_t>& data) {
  // Bytes per frame: 2 channels of 16 bits give 4.
  const uint16_t blockAlign = static_cast<uint16_t>(format.Channels * format.BitsPerSample / 8);
  std::vector<uint8_t> out;
  out.reserve(44 + data.size());
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes plus the data.
  PutU32(out, static_cast<uint32_t>(36 + data.size()));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, format.FormatTag);
  PutU16(out, format.Channels);
  PutU32(out, format.SampleRate);
  PutU32(out, format.SampleRate * blockAlign);
  PutU16(out, blockAlign);
  PutU16(out, format.BitsPerSample);
  PutTag(out, "data");
  PutU32(out, static_cast<uint32_t>(data.size()));
  for (uint8_t byte : data) out.push_back(byte);
  return out;
}

// 16-bit mono sine of `amplitude` (0..1 of full scale) at `frequency` Hz.
inline std::vector<uint8_t> SineS16(float seconds, float amplitude, float frequency = 441.0f,
                                    uint32_t sampleRate = 44100) {
  const auto frames = static_cast<size_t>(seconds * static_cast<float>(sampleRate));
  std::vector<uint8_t> data;
  for (size_t i = 0; i < frames; ++i) {
    const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(i) / sampleRate;
    // Scaling by 32767 keeps amplitude 1 within int16_t, and the cast to unsigned keeps the bit
    // pattern, so -1 is stored as FF FF.
    PutU16(data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(amplitude * 32767.0 * std::sin(phase)))));
  }
  return data;
}

// Binary mode prevents newline translation, and the stream closes on return, so the file can be
// loaded right after.
inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace audiotest
