#pragma once
// The engine's sound output. Opened on first use: the system's default device (falling back to
// OpenAL's null output, then to none, never failing) when the platform has a screen; no device at all
// for a headless engine, where sources keep their values and play nothing. A test may ask for a
// loopback device instead, before anything has used the output: the engine then mixes at the end of
// every frame, for that frame's real duration, and keeps the samples for inspection.
#include <optional>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class AudioSystem : public EngineSystem {
 public:
  AudioSystem();
  ~AudioSystem() override;

  AudioDevice& Device();

  // Chooses a loopback device whose mix is captured frame by frame. False, and nothing changes, once
  // the output is open (clips loaded on it would not play on another device).
  bool UseLoopback();
  // Loopback only: every frame's mix so far, interleaved stereo (left, right) floats at
  // AudioDevice::LOOPBACK_SAMPLE_RATE; the mix of a frame follows the calls made during it. Empty
  // for every other output.
  const std::vector<float>& Captured() const { return CapturedSamples; }
  void ClearCaptured() { CapturedSamples.clear(); }

  void FrameEnd(World& engine) override;

 private:
  std::optional<AudioDevice> OpenDevice;
  bool Capture = false;
  double FramesOwed = 0.0;  // fractions of a sample frame carried to the next engine frame
  std::vector<float> CapturedSamples;
};

}  // namespace engine
