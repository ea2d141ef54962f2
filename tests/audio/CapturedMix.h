#pragma once
// Reading the mix an engine captured on its loopback output (AudioSystem::Captured).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace audiotest {

// Sample frames in `seconds` of the captured mix.
inline size_t FramesIn(double seconds) {
  return static_cast<size_t>(std::lround(seconds * engine::AudioDevice::LoopbackSampleRate));
}

// The loudest sample between two times of the capture (seconds from its start; clipped to its end).
inline float PeakBetween(const std::vector<float>& mix, double from, double to) {
  const size_t channels = engine::AudioDevice::LoopbackChannels;
  const size_t begin = std::min(mix.size(), FramesIn(from) * channels);
  const size_t end = std::min(mix.size(), FramesIn(to) * channels);
  float peak = 0.0f;
  for (size_t i = begin; i < end; ++i) peak = std::max(peak, std::abs(mix[i]));
  return peak;
}

// Seconds of mix captured so far.
inline double CapturedSeconds(const std::vector<float>& mix) {
  return static_cast<double>(mix.size() / engine::AudioDevice::LoopbackChannels) /
         engine::AudioDevice::LoopbackSampleRate;
}

}  // namespace audiotest
