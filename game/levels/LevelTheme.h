#pragma once
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/ui/Sprite.h"

namespace quorvel {

// The look of one run of nine levels: floor materials, the level display's picture and the obstacle
// layouts of which one is placed per level.
class LevelTheme : public engine::Asset {
 public:
  engine::Ref<engine::Material> BaseFloorMaterial;
  engine::Ref<engine::Material> BattlegroundFloorMaterial;
  engine::Ref<engine::Sprite> UISprite;
  std::vector<engine::Ref<engine::GameObject>> Obstacles;

  template <class V>
  void Fields(V& v) {
    v("BaseFloorMaterial", BaseFloorMaterial);
    v("BattlegroundFloorMaterial", BattlegroundFloorMaterial);
    v("UISprite", UISprite);
    v("Obstacles", Obstacles);
  }
};

}  // namespace quorvel
