#pragma once
// A sound file under assets/ ("sounds/claim.wav"), loaded on the engine's sound output by the asset
// database. Scene and template files name it where a field wants a clip: "@sounds/claim.wav".
#include "engine/assets/Asset.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class AudioClipAsset : public Asset {
 public:
  AudioClip Clip;
};

}  // namespace engine
