#include "engine/audio/AudioTypes.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioMixerGroupAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {

void RegisterAudioTypes() {
  TypeRegistry::Register<AudioSource>("AudioSource");
  TypeRegistry::Register<AudioMixerGroupAsset>("AudioMixerGroup");
  // A WAV file is read onto the engine's sound output (checked even when there is none).
  AssetDatabase::RegisterFileLoader(".wav", [](const std::filesystem::path& file, const std::string& path) {
    AudioClipLoadResult load = AudioClip::Load(World::Current().Service<AudioSystem>().Device(), file);
    if (!load) throw ContentError(path, "", WithoutFilePrefix(load.Error, file));
    auto asset = std::make_unique<AudioClipAsset>();
    asset->clip = load.Clip;
    return asset;
  });
}

}  // namespace engine
