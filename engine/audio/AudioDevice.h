#pragma once
// The sound output that clips and voices play on. One per game; tests open as many loopback devices
// as they like. Clips and voices made on a device keep its OpenAL state alive, so the device object
// may be destroyed before them. Devices, clips, groups and voices are used from the main thread only.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioDeviceState;

// Which output a device ended up with.
enum class AudioOutput {
  Device,      // the system's default sound device: sound is heard
  NullOutput,  // OpenAL's "No Output" backend: everything mixes, nothing is heard
  Loopback,    // no backend: the caller pulls the mix with RenderSamples (tests)
  None,        // no OpenAL at all: every voice is a silent no-op that keeps its values
};

class AudioDevice {
 public:
  static constexpr int LoopbackSampleRate = 44100;  // Hz
  static constexpr int LoopbackChannels = 2;        // RenderSamples interleaves left, right

  // Opens the default sound device. Never fails: without a usable device it falls back to
  // OpenAL's null output, and without that to None. Reports on stderr, in one line, which case
  // happened. The default device is first tried in a short-lived child process, because OpenAL
  // can switch to its null output only before its first call in this one; call this before any
  // other OpenAL use (a loopback device counts) for the fallback to be possible.
  static AudioDevice OpenDefault();
  // A loopback device mixing stereo float samples at `sampleRate` Hz (positive). When OpenAL
  // cannot make one, the refusal is reported on stderr and the device is None.
  static AudioDevice OpenLoopback(int sampleRate = LoopbackSampleRate);
  // No device at all (headless runs): opens nothing, reports nothing.
  static AudioDevice OpenNone();

  AudioDevice(AudioDevice&&) noexcept;
  AudioDevice& operator=(AudioDevice&&) noexcept;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  ~AudioDevice();

  AudioOutput Output() const;
  // The OpenAL device name ("OpenAL Soft", "No Output", ...); empty for None.
  const std::string& Name() const;
  // Mixing rate in Hz; 0 for None.
  int SampleRate() const;

  // Loopback only: mixes the next `frames` frames and returns them interleaved (left, right),
  // frames × LOOPBACK_CHANNELS floats, full scale ±1. Every other output, and frames ≤ 0, give an
  // empty vector.
  std::vector<float> RenderSamples(int frames);

 private:
  friend class AudioClip;
  friend class AudioVoice;
  explicit AudioDevice(std::shared_ptr<AudioDeviceState> state);
  std::shared_ptr<AudioDeviceState> State;
};

}  // namespace engine
