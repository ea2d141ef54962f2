#include "engine/audio/AudioSystem.h"

#include <cmath>

#include "engine/core/World.h"

namespace engine {

AudioSystem::AudioSystem() = default;
AudioSystem::~AudioSystem() = default;

AudioDevice& AudioSystem::Device() {
  if (!device) {
    const bool hasScreen = World::HasCurrent() && World::Current().Options().hasScreen;
    device.emplace(hasScreen ? AudioDevice::OpenDefault() : AudioDevice::OpenNone());
  }
  return *device;
}

bool AudioSystem::UseLoopback() {
  if (device) return false;
  device.emplace(AudioDevice::OpenLoopback());
  capture = device->Output() == AudioOutput::Loopback;
  return capture;
}

void AudioSystem::FrameEnd(World& engine) {
  if (!capture) return;
  framesOwed += static_cast<double>(engine.GetClock().unscaledDeltaTime) * device->SampleRate();
  const double whole = std::floor(framesOwed);
  framesOwed -= whole;
  const std::vector<float> mix = device->RenderSamples(static_cast<int>(whole));
  captured.insert(captured.end(), mix.begin(), mix.end());
}

}  // namespace engine
