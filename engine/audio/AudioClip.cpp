#include "engine/audio/AudioClip.h"

#include <SDL_audio.h>
#include <SDL_error.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/internal/AudioClipData.h"
#include "engine/audio/internal/AudioDeviceState.h"

namespace engine {

namespace {

AudioClipLoadResult Refuse(const std::filesystem::path& path, const std::string& reason) {
  AudioClipLoadResult result;
  result.Error = path.string() + ": " + reason;
  std::cerr << "audio: clip refused: " << result.Error << '\n';
  return result;
}

// SDL sizes a chunk's buffer from the length the chunk claims, before reading it: a file of a few bytes
// that claims gigabytes makes it allocate gigabytes. A chunk may claim no more than the file holds
// after its header. The chunks are walked as SDL walks them: after "RIFF", its length and "WAVE", or
// right after a leading "WAVE" (SDL takes a file without the RIFF header too). The answer says which
// chunk claims too much, and is empty when none does (or when SDL will refuse the file anyway).
std::string ChunkPastTheEnd(const std::filesystem::path& path, std::uintmax_t fileSize) {
  std::ifstream in(path, std::ios::binary);
  char header[12] = {};
  in.read(header, sizeof header);
  std::uintmax_t at = 0;
  if (in.gcount() == 12 && std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WAVE", 4) == 0) {
    at = 12;
  } else if (in.gcount() >= 4 && std::memcmp(header, "WAVE", 4) == 0) {
    at = 4;
  } else {
    return {};
  }
  in.clear();
  unsigned char chunk[8];
  while (at + sizeof chunk <= fileSize && in.seekg(static_cast<std::streamoff>(at)) &&
         in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) {
    const std::uint32_t length = chunk[4] | chunk[5] << 8 | chunk[6] << 16 | static_cast<std::uint32_t>(chunk[7]) << 24;
    const std::uintmax_t left = fileSize - at - sizeof chunk;
    if (length > left) {
      return "chunk \"" + std::string(reinterpret_cast<const char*>(chunk), 4) + "\" claims " + std::to_string(length) +
             " bytes, the file holds " + std::to_string(left) + " after it";
    }
    at += sizeof chunk + length + (length & 1);
  }
  return {};
}

// The samples of a WAV file, as SDL decoded them.
class WavSamples {
public:
  WavSamples() = default;
  WavSamples(const WavSamples&) = delete;
  WavSamples& operator=(const WavSamples&) = delete;
  ~WavSamples() {
    if (Bytes != nullptr) SDL_FreeWAV(Bytes);
  }
  SDL_AudioSpec Format{};
  Uint8* Bytes = nullptr;
  Uint32 Length = 0;
};

}  // namespace

AudioClipLoadResult AudioClip::Load(AudioDevice& device, const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) return Refuse(path, "no such file");
  if (!std::filesystem::is_regular_file(status)) return Refuse(path, "not a regular file");

  const std::uintmax_t fileSize = std::filesystem::file_size(path, error);
  if (error) return Refuse(path, "cannot be read (" + error.message() + ")");
  if (const std::string tooLong = ChunkPastTheEnd(path, fileSize); !tooLong.empty())
    return Refuse(path, "not a readable WAV file (" + tooLong + ")");
  // SDL_LoadWAV needs no SDL_Init; it reads PCM, float and the ADPCM kinds, so the sample format
  // is checked after decoding.
  WavSamples wav;
  if (SDL_LoadWAV(path.string().c_str(), &wav.Format, &wav.Bytes, &wav.Length) == nullptr) {
    return Refuse(path, std::string("not a readable WAV file (") + SDL_GetError() + ")");
  }
  int bytesPerSample = 0;
  if (wav.Format.format == AUDIO_U8) {
    bytesPerSample = 1;
  } else if (wav.Format.format == AUDIO_S16LSB) {
    bytesPerSample = 2;
  } else {
    return Refuse(path, "sample format is not 8- or 16-bit PCM (" +
                            std::to_string(SDL_AUDIO_BITSIZE(wav.Format.format)) + "-bit" +
                            (SDL_AUDIO_ISFLOAT(wav.Format.format) ? " float" : "") + ")");
  }
  const int channels = wav.Format.channels;
  if (channels != 1 && channels != 2) {
    return Refuse(path, std::to_string(channels) + " channels (only mono or stereo)");
  }
  if (wav.Format.freq <= 0) return Refuse(path, "sample rate is not positive");
  const Uint32 frameBytes = static_cast<Uint32>(bytesPerSample * channels);
  const Uint32 frames = wav.Length / frameBytes;
  if (frames == 0) return Refuse(path, "no samples");
  if (wav.Length > static_cast<Uint32>(INT_MAX)) return Refuse(path, "too many samples for one buffer");

  auto data = std::make_shared<AudioClipData>();
  data->Device = device.State;
  data->Path = path.string();
  data->Frames = static_cast<int>(frames);
  data->SampleRate = wav.Format.freq;
  data->Channels = channels;

  if (data->Device && data->Device->MakeCurrent()) {
    if constexpr (std::endian::native == std::endian::big) {
      if (bytesPerSample == 2) {
        for (Uint32 i = 0; i + 1 < wav.Length; i += 2) std::swap(wav.Bytes[i], wav.Bytes[i + 1]);
      }
    }
    const ALenum format = bytesPerSample == 1 ? (channels == 1 ? AL_FORMAT_MONO8 : AL_FORMAT_STEREO8)
                                              : (channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16);
    alGetError();
    alGenBuffers(1, &data->Buffer);
    ALenum alError = alGetError();
    if (alError != AL_NO_ERROR) {
      data->Buffer = 0;
      return Refuse(path, std::string("OpenAL gave no buffer (") + AlErrorName(alError) + ")");
    }
    alBufferData(data->Buffer, format, wav.Bytes, static_cast<ALsizei>(frames * frameBytes),
                 wav.Format.freq);
    alError = alGetError();
    if (alError != AL_NO_ERROR) {
      return Refuse(path, std::string("OpenAL refused the samples (") + AlErrorName(alError) + ")");
    }
  }
  AudioClipLoadResult result;
  result.Clip = AudioClip(std::move(data));
  return result;
}

AudioClip::AudioClip(std::shared_ptr<const AudioClipData> data) : Data(std::move(data)) {}

const std::string& AudioClip::Path() const {
  static const std::string NO_PATH;
  return Data ? Data->Path : NO_PATH;
}

float AudioClip::Length() const {
  return Data ? static_cast<float>(static_cast<double>(Data->Frames) / Data->SampleRate) : 0.0f;
}

int AudioClip::Frames() const { return Data ? Data->Frames : 0; }
int AudioClip::SampleRate() const { return Data ? Data->SampleRate : 0; }
int AudioClip::Channels() const { return Data ? Data->Channels : 0; }

}  // namespace engine
