#pragma once
// Internal to engine/audio (includes OpenAL): the OpenAL device and context behind an AudioDevice.
// Clips and voices share ownership of it, so the context outlives every buffer and source made in it.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class AudioDeviceState {
 public:
  // A state with no OpenAL device: the None output.
  AudioDeviceState() = default;
  // Takes ownership of an open device and its context (both non-null).
  AudioDeviceState(AudioOutput output, ALCdevice* device, ALCcontext* context, int sampleRate,
                   LPALCRENDERSAMPLESSOFT renderSamples);
  AudioDeviceState(const AudioDeviceState&) = delete;
  AudioDeviceState& operator=(const AudioDeviceState&) = delete;
  ~AudioDeviceState();

  AudioOutput Output() const { return OutputKind; }
  bool HasContext() const { return Context != nullptr; }
  const std::string& Name() const { return DeviceName; }
  int SampleRate() const { return Rate; }

  // Makes this device's context the current one. OpenAL has one current context per process, and
  // several devices may be open at once (tests), so every AL call on a buffer or source is preceded
  // by this. Returns false for None.
  bool MakeCurrent() const;

  std::vector<float> Render(int frames);

  // Reports, once per device, that OpenAL would not give another source.
  void ReportOutOfSources();

 private:
  AudioOutput OutputKind = AudioOutput::None;
  ALCdevice* Device = nullptr;
  ALCcontext* Context = nullptr;
  int Rate = 0;
  std::string DeviceName;
  LPALCRENDERSAMPLESSOFT RenderSamples = nullptr;
  bool OutOfSourcesReported = false;
};

// True once any of our code has made an ALC call in this process. OpenAL Soft reads ALSOFT_DRIVERS
// only at its first call, so the null-output fallback is possible only before that.
bool OpenAlStarted();
void MarkOpenAlStarted();

// "AL_INVALID_VALUE" and the like, for reports.
const char* AlErrorName(ALenum error);

}  // namespace engine
