#include "engine/audio/AudioSystem.h"

#include <cmath>

#include "engine/core/World.h"

namespace engine {

AudioSystem::AudioSystem() = default;
AudioSystem::~AudioSystem() = default;

AudioDevice& AudioSystem::Device() {
  if (!device) {
    const bool hasScreen = World::HasCurrent() && World::Current().Options().HasScreen;
    device.emplace(hasScreen ? AudioDevice::OpenDefault() : AudioDevice::OpenNone());
  }
  return *device;
}

bool AudioSystem::UseLoopback() {
  if (device) return false;
  device.emplace(AudioDevice::OpenLoopback());
  Capture = device->Output() == AudioOutput::Loopback;
  return Capture;
}

void AudioSystem::FrameEnd(World& engine) {
  if (!Capture) return;
  FramesOwed += static_cast<double>(engine.GetClock().UnscaledDeltaTime) * device->SampleRate();
  const double whole = std::floor(FramesOwed);
  FramesOwed -= whole;
  const std::vector<float> mix = device->RenderSamples(static_cast<int>(whole));
  captured.insert(captured.end(), mix.begin(), mix.end());
}

}  // namespace engine
