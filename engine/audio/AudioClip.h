#pragma once
// Sound data loaded from a WAV file, ready to play on one device. A clip is a handle: copies share
// the same data, which lives while any copy or any voice holding it lives.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class AudioDevice;
class AudioClipData;
struct AudioClipLoadResult;

class AudioClip {
public:
  // The none clip: no data, length 0; a voice with it plays nothing.
  AudioClip() = default;

  // Loads an 8- or 16-bit PCM WAV file, mono or stereo, into a buffer of `device`. A missing,
  // malformed or unsupported file is refused: the result holds the none clip and says
  // "<path>: <reason>", and the same line goes to stderr. On a None device the file is still read and
  // checked, so lengths are known in headless runs.
  static AudioClipLoadResult Load(AudioDevice& device, const std::filesystem::path& path);

  // False for the none clip.
  explicit operator bool() const { return Data != nullptr; }

  // The path the clip was loaded from; empty for none.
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

struct AudioClipLoadResult {
  AudioClip Clip;     // the none clip when refused
  std::string Error;  // "<path>: <reason>" when refused, empty when loaded
  explicit operator bool() const { return static_cast<bool>(Clip); }
};

}  // namespace engine
