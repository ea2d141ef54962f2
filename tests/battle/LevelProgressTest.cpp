/*
 * Builds a progress bar 400 wide with two fill images and an icon, then feeds it percentages and
 * reads back the fills and the icon's position. The fixture runs one frame after wiring the
 * fields, since the bar takes its width at the start and keeps it.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UILevelProgress.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace quorvel;

namespace {

class LevelProgress : public testing_support::EngineTest {
 protected:
  LevelProgress() {
    GameObject& bar = GameObject::Create("Bar", nullptr, std::make_unique<RectTransform>());
    holder = static_cast<RectTransform*>(&bar.transform());
    holder->SetSizeDelta({400, 40});
    GameObject& icon = GameObject::Create("Bomb", holder, std::make_unique<RectTransform>());
    // The height of 7 and depth of 3 are there to be told apart later: an update keeps the first
    // and sets the second to 0.
    icon.transform().SetLocalPosition({0, 7, 3});
    progress = &bar.AddComponent<UILevelProgress>();
    progress->Holder = holder;
    progress->BombImage = static_cast<RectTransform*>(&icon.transform());
    progress->PlayerProgress = &GameObject::Create("Player", holder).AddComponent<Image>();
    progress->EnemyProgress = &GameObject::Create("Enemy", holder).AddComponent<Image>();
    // Must stay after the fields are assigned, because the bar measures its holder in this frame.
    Frames(1);
  }
  RectTransform* holder;
  UILevelProgress* progress;
};

}  // namespace

TEST_F(LevelProgress, FillsBothPartsAndSlidesTheIconAcrossTheHolder) {
  struct Case {
    float percentage, player, enemy, iconX;
  };
  // The enemy's fill is the percentage, the player's is the rest, and the icon stands at (0.5 -
  // percentage) * 400. For 0.25 that gives fills of 0.25 and 0.75 and an x of 0.25 * 400 = 100.
  for (const Case& c :
       {Case{0.5f, 0.5f, 0.5f, 0}, Case{0, 1, 0, 200}, Case{1, 0, 1, -200}, Case{0.25f, 0.75f, 0.25f, 100}}) {
    progress->UpdateLevelProgress(c.percentage);
    EXPECT_FLOAT_EQ(progress->PlayerProgress->FillAmount(), c.player) << c.percentage;
    EXPECT_FLOAT_EQ(progress->EnemyProgress->FillAmount(), c.enemy) << c.percentage;
    const glm::vec3 icon = progress->BombImage->LocalPosition();
    EXPECT_FLOAT_EQ(icon.x, c.iconX) << c.percentage;
    EXPECT_FLOAT_EQ(icon.y, 7) << "the icon keeps its height";
    EXPECT_FLOAT_EQ(icon.z, 0);
  }
}

TEST_F(LevelProgress, TheHolderWidthIsReadOnceAndTheIconIsNotClamped) {
  holder->SetSizeDelta({1000, 40});  // after the first frame: the bar keeps the width it started with
  progress->UpdateLevelProgress(1.5f);
  // (0.5 - 1.5) * 400 = -400, twice as far as the holder's edge at -200. Had the new width been
  // read, the result would be -1000.
  EXPECT_FLOAT_EQ(progress->BombImage->LocalPosition().x, -400);
  EXPECT_FLOAT_EQ(progress->EnemyProgress->FillAmount(), 1) << "the image clamps its own fill";
}
