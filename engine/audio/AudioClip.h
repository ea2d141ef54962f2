#pragma once
// Sound data loaded from a WAV file, ready to play on one device. A clip is a handle: copies share
// the same data, which lives while any copy or any voice holding it lives.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AssetDatabase;
class AudioDevice;
class AudioClipData;

class AudioClip {
 public:
  // The none clip: no data, length 0; a voice with it plays nothing.
  AudioClip() = default;

  // Decodes the bytes of an 8- or 16-bit PCM WAV file, mono or stereo, into a buffer of `device`. A
  // malformed or unsupported file is refused with a ContentError naming `sourceName` and the reason.
  // On a None device the samples are still decoded and checked, so lengths are known in headless runs.
  static AudioClip Decode(AudioDevice& device, std::string_view bytes, const std::string& sourceName);
  // The WAV file at the content path `path`, read through `database`; a missing file is refused too.
  static AudioClip Load(AudioDevice& device, const AssetDatabase& database, const std::string& path);

  // False for the none clip.
  explicit operator bool() const { return Data != nullptr; }

  // The content path the clip was loaded from; empty for none.
  const std::string& Path() const;
  // Duration in seconds at pitch 1; 0 for none.
  float Length() const;
  // Sample frames (one sample per channel); 0 for none.
  int Frames() const;
  // Hz; 0 for none.
  int SampleRate() const;
  // 1 (mono) or 2 (stereo); 0 for none.
  int Channels() const;

  bool operator==(const AudioClip& other) const { return Data == other.Data; }

 private:
  friend class AudioVoiceState;
  explicit AudioClip(std::shared_ptr<const AudioClipData> data);
  std::shared_ptr<const AudioClipData> Data;
};

}  // namespace engine
