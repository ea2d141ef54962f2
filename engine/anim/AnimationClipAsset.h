#pragma once
#include "engine/anim/AnimationClip.h"
#include "engine/assets/Asset.h"

namespace engine {

// A clip file (".clip", JSON) as an asset.
class AnimationClipAsset : public Asset {
 public:
  AnimationClip Clip;
};

}  // namespace engine
