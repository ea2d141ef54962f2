/*
 * Fills two lookups that content loading draws on: type names to C++ types in TypeRegistry, and
 * file extensions to loader functions in AssetDatabase. Registration itself loads nothing. Each
 * loader is a capture-free lambda that runs later, when a file with its extension is asked for,
 * and hands back a newly made asset owned by the caller. The loaders for clips, controllers and
 * sounds fetch their services from the current engine at that moment, so an engine has to be
 * current by then.
 */
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioMixerGroupAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterEngineTypes() {
  TypeRegistry::Register<RectTransform>("RectTransform");
  TypeRegistry::Register<Camera>("Camera");
  TypeRegistry::Register<Material>("Material");
  TypeRegistry::Register<MeshRenderer>("MeshRenderer");
  TypeRegistry::Register<ModelRenderer>("ModelRenderer");
  TypeRegistry::Register<Light>("Light");
  TypeRegistry::Register<ParticleSystem>("ParticleSystem");
  TypeRegistry::Register<Canvas>("Canvas");
  TypeRegistry::Register<CanvasGroup>("CanvasGroup");
  TypeRegistry::Register<Image>("Image");
  TypeRegistry::Register<Text>("Text");
  TypeRegistry::Register<Button>("Button");
  TypeRegistry::Register<Slider>("Slider");
  TypeRegistry::Register<Sprite>("Sprite");
  TypeRegistry::Register<Animation>("Animation");
  TypeRegistry::Register<Animator>("Animator");
  TypeRegistry::Register<NavMeshSurface>("NavMeshSurface");
  TypeRegistry::Register<NavMeshAgent>("NavMeshAgent");
  TypeRegistry::Register<NavMeshObstacle>("NavMeshObstacle");
  TypeRegistry::Register<AudioSource>("AudioSource");
  // The string is what content files write, and here it differs from the class name. Renaming the
  // class leaves content valid, while changing the string breaks files that use it.
  TypeRegistry::Register<AudioMixerGroupAsset>("AudioMixerGroup");
  TypeRegistry::Register<BoxCollider>("BoxCollider");
  TypeRegistry::Register<SphereCollider>("SphereCollider");
  TypeRegistry::Register<CapsuleCollider>("CapsuleCollider");
  TypeRegistry::Register<MeshCollider>("MeshCollider");
  // The filesystem path is left unnamed because the loader passes on only the string path,
  // together with the database, and Load does the reading.
  AssetDatabase::RegisterFileLoader(".clip", [](const std::filesystem::path&, const std::string& path) {
    auto asset = std::make_unique<AnimationClipAsset>();
    asset->clip = AnimationClip::Load(Engine::Current().Service<AssetDatabase>(), path);
    return asset;
  });
  AssetDatabase::RegisterFileLoader(".controller", [](const std::filesystem::path&, const std::string& path) {
    return std::unique_ptr<Asset>(AnimatorController::Load(Engine::Current().Service<AssetDatabase>(), path));
  });
  // A WAV file is read onto the engine's sound output (checked even when there is none).
  AssetDatabase::RegisterFileLoader(".wav", [](const std::filesystem::path&, const std::string& path) {
    auto asset = std::make_unique<AudioClipAsset>();
    // The clip is tied to the device of the current AudioSystem, so that service is needed here as
    // well as the AssetDatabase.
    asset->clip = AudioClip::Load(Engine::Current().Service<AudioSystem>().Device(),
                                  Engine::Current().Service<AssetDatabase>(), path);
    return asset;
  });
  // A PNG named where a sprite is expected is the whole image.
  AssetDatabase::RegisterFileLoader(".png", [](const std::filesystem::path&, const std::string& path) {
    auto sprite = std::make_unique<Sprite>();
    // Only the texture is set. The sprite's other fields keep their defaults, and those defaults
    // have to stand for the whole image.
    sprite->texture = path;
    return sprite;
  });
}

}  // namespace engine
