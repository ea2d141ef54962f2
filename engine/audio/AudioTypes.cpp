#include "engine/audio/AudioTypes.h"

#include "engine/assets/AssetDatabase.h"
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
  AssetDatabase::RegisterFileLoader(".wav", [](const std::filesystem::path&, const std::string& path) {
    auto asset = std::make_unique<AudioClipAsset>();
    asset->Clip = AudioClip::Load(World::Current().Service<AudioSystem>().Device(),
                                  World::Current().Service<AssetDatabase>(), path);
    return asset;
  });
}

}  // namespace engine
