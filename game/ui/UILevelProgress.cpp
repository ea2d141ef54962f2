/*
 * Turns the bomb's progress into two complementary bar fills and an icon position.
 */
#include "game/ui/UILevelProgress.h"

namespace quorvel {

void UILevelProgress::Start() {
  if (Holder) HolderWidth = Holder->Size().x;
}

void UILevelProgress::UpdateLevelProgress(float percentage) {
  if (EnemyProgress) EnemyProgress->SetFillAmount(percentage);
  if (PlayerProgress) PlayerProgress->SetFillAmount(1 - percentage);
  if (BombImage) {
    const float y = BombImage->LocalPosition().y;
    // With a width of 400, progress 0 puts the icon at x 200, 0.25 at 100 and 1 at -200.
    BombImage->SetLocalPosition({0.5f * HolderWidth - HolderWidth * percentage, y, 0});
  }
}

}  // namespace quorvel
