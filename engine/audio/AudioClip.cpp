#include "engine/audio/AudioClip.h"

#include <SDL_audio.h>
#include <SDL_error.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/internal/AudioClipData.h"
#include "engine/audio/internal/AudioDeviceState.h"

namespace engine {

namespace {

[[noreturn]] void Refuse(const std::string& sourceName, const std::string& reason) {
  throw ContentError(sourceName, "", reason);
}

std::uint32_t ReadU32(std::string_view bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
  };
  return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

// SDL sizes a chunk's buffer from the length the chunk claims, before reading it: a file of a few bytes
// that claims gigabytes makes it allocate gigabytes. A chunk may claim no more than the file holds
// after its header. The chunks are walked as SDL walks them: after "RIFF", its length and "WAVE", or
// right after a leading "WAVE" (SDL takes a file without the RIFF header too). The answer says which
// chunk claims too much, and is empty when none does (or when SDL will refuse the file anyway).
std::string ChunkPastTheEnd(std::string_view bytes) {
  std::size_t at = 0;
  if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WAVE") {
    at = 12;
  } else if (bytes.starts_with("WAVE")) {
    at = 4;
  } else {
    return {};
  }
  constexpr std::size_t CHUNK_HEADER = 8;
  while (at + CHUNK_HEADER <= bytes.size()) {
    const std::uint32_t length = ReadU32(bytes, at + 4);
    const std::size_t left = bytes.size() - at - CHUNK_HEADER;
    if (length > left) {
      return "chunk \"" + std::string(bytes.substr(at, 4)) + "\" claims " + std::to_string(length) +
             " bytes, the file holds " + std::to_string(left) + " after it";
    }
    at += CHUNK_HEADER + length + (length & 1);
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
  Uint32 ByteCount = 0;
};

}  // namespace

AudioClip AudioClip::Load(AudioDevice& device, const AssetDatabase& database, const std::string& path) {
  return Decode(device, database.ReadText(path), path);
}

AudioClip AudioClip::Decode(AudioDevice& device, std::string_view bytes, const std::string& sourceName) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) Refuse(sourceName, "too large for a sound");
  if (const std::string tooLong = ChunkPastTheEnd(bytes); !tooLong.empty())
    Refuse(sourceName, "not a readable WAV file (" + tooLong + ")");
  // SDL_LoadWAV needs no SDL_Init; it reads PCM, float and the ADPCM kinds, so the sample format
  // is checked after decoding.
  WavSamples wav;
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (source == nullptr || SDL_LoadWAV_RW(source, 1, &wav.Format, &wav.Bytes, &wav.ByteCount) == nullptr) {
    Refuse(sourceName, std::string("not a readable WAV file (") + SDL_GetError() + ")");
  }
  int bytesPerSample = 0;
  if (wav.Format.format == AUDIO_U8) {
    bytesPerSample = 1;
  } else if (wav.Format.format == AUDIO_S16LSB) {
    bytesPerSample = 2;
  } else {
    Refuse(sourceName, "sample format is not 8- or 16-bit PCM (" +
                           std::to_string(SDL_AUDIO_BITSIZE(wav.Format.format)) + "-bit" +
                           (SDL_AUDIO_ISFLOAT(wav.Format.format) ? " float" : "") + ")");
  }
  const int channels = wav.Format.channels;
  if (channels != 1 && channels != 2) {
    Refuse(sourceName, std::to_string(channels) + " channels (only mono or stereo)");
  }
  if (wav.Format.freq <= 0) Refuse(sourceName, "sample rate is not positive");
  const Uint32 frameBytes = static_cast<Uint32>(bytesPerSample * channels);
  const Uint32 frames = wav.ByteCount / frameBytes;
  if (frames == 0) Refuse(sourceName, "no samples");
  if (wav.ByteCount > static_cast<Uint32>(INT_MAX)) Refuse(sourceName, "too many samples for one buffer");

  auto data = std::make_shared<AudioClipData>();
  data->Device = device.State;
  data->Path = sourceName;
  data->Frames = static_cast<int>(frames);
  data->SampleRate = wav.Format.freq;
  data->Channels = channels;

  if (data->Device && data->Device->MakeCurrent()) {
    if constexpr (std::endian::native == std::endian::big) {
      if (bytesPerSample == 2) {
        for (Uint32 i = 0; i + 1 < wav.ByteCount; i += 2) std::swap(wav.Bytes[i], wav.Bytes[i + 1]);
      }
    }
    const ALenum format = bytesPerSample == 1 ? (channels == 1 ? AL_FORMAT_MONO8 : AL_FORMAT_STEREO8)
                                              : (channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16);
    alGetError();
    alGenBuffers(1, &data->Buffer);
    ALenum alError = alGetError();
    if (alError != AL_NO_ERROR) {
      data->Buffer = 0;
      Refuse(sourceName, std::string("OpenAL gave no buffer (") + AlErrorName(alError) + ")");
    }
    alBufferData(data->Buffer, format, wav.Bytes, static_cast<ALsizei>(frames * frameBytes), wav.Format.freq);
    alError = alGetError();
    if (alError != AL_NO_ERROR) {
      Refuse(sourceName, std::string("OpenAL refused the samples (") + AlErrorName(alError) + ")");
    }
  }
  return AudioClip(std::move(data));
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
