#include "engine/audio/internal/AudioClipData.h"

#include "engine/audio/internal/AudioDeviceState.h"

namespace engine {

AudioClipData::~AudioClipData() {
  // Voices hold the clip's data while they use its buffer, so no source is attached here.
  if (Buffer != 0 && Device && Device->MakeCurrent()) alDeleteBuffers(1, &Buffer);
}

}  // namespace engine
