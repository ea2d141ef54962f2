#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Singleton.h"

namespace quorvel {

// The bar at the top of the battle screen: where the bomb stands between the two finish lines, as a
// player-coloured part, an enemy-coloured part and a bomb icon that slides along the bar.
class UILevelProgress : public Singleton<UILevelProgress> {
 public:
  engine::Ref<engine::Image> PlayerProgress;
  engine::Ref<engine::Image> EnemyProgress;
  engine::Ref<engine::RectTransform> BombImage;
  engine::Ref<engine::RectTransform> Holder;

  template <class V>
  void Fields(V& v) {
    v("PlayerProgress", PlayerProgress);
    v("EnemyProgress", EnemyProgress);
    v("BombImage", BombImage);
    v("Holder", Holder);
  }

  void Awake() override { SingletonRegister(this); }
  // The holder's width is read once, here.
  void Start() override;
  // `percentage`: 0 with the bomb at the player's line, 1 at the computer's; not clamped, so the
  // icon follows the bomb past either end.
  void UpdateLevelProgress(float percentage);

 private:
  float HolderWidth = 0;
};

}  // namespace quorvel
