/*
 * Makes the animation components and the clip and controller files known to the content loaders,
 * by type name and by file extension. Both loaders look up the current world's AssetDatabase when
 * a file is loaded, not when they are registered, so registering needs no world.
 */
#include "engine/anim/AnimationTypes.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClipAsset.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

void RegisterAnimationTypes() {
  TypeRegistry::Register<Animation>("Animation");
  TypeRegistry::Register<Animator>("Animator");
  AssetDatabase::RegisterFileLoader(".clip", [](const std::filesystem::path&, const std::string& path) {
    auto asset = std::make_unique<AnimationClipAsset>();
    asset->Clip = AnimationClip::Load(World::Current().Service<AssetDatabase>(), path);
    return asset;
  });
  AssetDatabase::RegisterFileLoader(".controller", [](const std::filesystem::path&, const std::string& path) {
    return std::unique_ptr<Asset>(AnimatorController::Load(World::Current().Service<AssetDatabase>(), path));
  });
}

}  // namespace engine
