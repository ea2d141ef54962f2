#pragma once
// Internal to engine/audio (includes OpenAL): the OpenAL buffer behind an AudioClip and what the file
// said about it.
#include <AL/al.h>

#include <memory>
#include <string>

namespace engine {

class AudioDeviceState;

class AudioClipData {
 public:
  AudioClipData() = default;
  AudioClipData(const AudioClipData&) = delete;
  AudioClipData& operator=(const AudioClipData&) = delete;
  ~AudioClipData();

  std::shared_ptr<AudioDeviceState> Device;  // the device that owns Buffer
  ALuint Buffer = 0;                         // 0 on a None device
  std::string Path;
  int Frames = 0;
  int SampleRate = 0;
  int Channels = 0;
};

}  // namespace engine
