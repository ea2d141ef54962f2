/*
 * Opens the sound output once, on first request, and keeps that choice. With a captured loopback
 * device, FrameEnd turns elapsed time into sample frames, renders them and appends the mix to
 * CapturedSamples.
 */
#include "engine/audio/AudioSystem.h"

#include <cmath>

#include "engine/core/World.h"

namespace engine {

AudioSystem::AudioSystem() = default;
AudioSystem::~AudioSystem() = default;

AudioDevice& AudioSystem::Device() {
  if (!OpenDevice) {
    // Without a current world there is no screen to ask about, so the output becomes None and
    // stays so.
    const bool hasScreen = World::HasCurrent() && World::Current().Options().HasScreen;
    OpenDevice.emplace(hasScreen ? AudioDevice::OpenDefault() : AudioDevice::OpenNone());
  }
  return *OpenDevice;
}

bool AudioSystem::UseLoopback() {
  if (OpenDevice) return false;
  OpenDevice.emplace(AudioDevice::OpenLoopback());
  Capture = OpenDevice->Output() == AudioOutput::Loopback;
  return Capture;
}

void AudioSystem::FrameEnd(World& engine) {
  if (!Capture) return;
  // Carries the fraction over so that rounding does not add up: at 44100 Hz, 0.0167 s owes 736.47
  // frames, of which 736 are rendered and 0.47 waits.
  FramesOwed += static_cast<double>(engine.GetClock().UnscaledDeltaTime) * OpenDevice->SampleRate();
  const double whole = std::floor(FramesOwed);
  FramesOwed -= whole;
  const std::vector<float> mix = OpenDevice->RenderSamples(static_cast<int>(whole));
  CapturedSamples.insert(CapturedSamples.end(), mix.begin(), mix.end());
}

}  // namespace engine
