/*
 * Holds one OpenAL device with its context until teardown, and a process-wide flag that records
 * whether OpenAL has been started. Work on buffers and sources goes through MakeCurrent first,
 * because the current context is shared by the whole process. Render takes another path and hands
 * the device itself to the loopback function. In a default-constructed state the pointers are
 * null, and MakeCurrent, Render and the destructor each check for that.
 */
#include "engine/audio/internal/AudioDeviceState.h"

#include "engine/base/Report.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<bool> OpenAlStartedFlag{false};
}

bool OpenAlStarted() { return OpenAlStartedFlag.load(); }
void MarkOpenAlStarted() { OpenAlStartedFlag.store(true); }

const char* AlErrorName(ALenum error) {
  switch (error) {
    case AL_NO_ERROR:
      return "AL_NO_ERROR";
    case AL_INVALID_NAME:
      return "AL_INVALID_NAME";
    case AL_INVALID_ENUM:
      return "AL_INVALID_ENUM";
    case AL_INVALID_VALUE:
      return "AL_INVALID_VALUE";
    case AL_INVALID_OPERATION:
      return "AL_INVALID_OPERATION";
    case AL_OUT_OF_MEMORY:
      return "AL_OUT_OF_MEMORY";
    default:
      return "unknown OpenAL error";
  }
}

AudioDeviceState::AudioDeviceState(AudioOutput output, ALCdevice* device, ALCcontext* context, int sampleRate,
                                   LPALCRENDERSAMPLESSOFT renderSamples)
    : OutputKind(output), Device(device), Context(context), Rate(sampleRate), RenderSamples(renderSamples) {
  const ALCchar* name = alcGetString(Device, ALC_DEVICE_SPECIFIER);
  // A std::string cannot be assigned from a null pointer, so a missing name becomes an empty one.
  DeviceName = name != nullptr ? name : "";
}

// The context is released before it is destroyed, but only if it is the current one, so another
// open device keeps its own. The device goes last because alcCloseDevice fails while a context
// still exists on it.
AudioDeviceState::~AudioDeviceState() {
  if (Context != nullptr) {
    if (alcGetCurrentContext() == Context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(Context);
  }
  if (Device != nullptr) alcCloseDevice(Device);
}

bool AudioDeviceState::MakeCurrent() const {
  if (Context == nullptr) return false;
  if (alcGetCurrentContext() != Context) alcMakeContextCurrent(Context);
  return true;
}

std::vector<float> AudioDeviceState::Render(int frames) {
  if (OutputKind != AudioOutput::Loopback || RenderSamples == nullptr || frames <= 0) return {};
  // Sized in floats, not frames: 441 stereo frames need 882. The cast comes first so that the
  // product is computed in size_t rather than int.
  std::vector<float> samples(static_cast<size_t>(frames) * AudioDevice::LoopbackChannels);
  // Rendering mixes the sources of the device's own context, whichever context is current.
  RenderSamples(Device, samples.data(), frames);
  return samples;
}

void AudioDeviceState::ReportOutOfSources() {
  if (OutOfSourcesReported) return;
  OutOfSourcesReported = true;
  ReportLine() << "audio: device '" << DeviceName << "': OpenAL gives no more sources; further voices stay silent";
}

}  // namespace engine
