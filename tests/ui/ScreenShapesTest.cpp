// The real game booted headless on the screen shapes it is made for, portrait phones from 9:16 to 9:21,
// a 3:4 tablet and a landscape desktop window (which plays the portrait game centred in it): at every
// moment of the screen cycle each control lies whole on the screen and none lies on another, and the
// battle camera frames the whole fight between the HUD's top and bottom panels. At 540 x 960 a fighter
// stands at least 40 pixels tall wherever the fight takes it, and the bomb is at least 36 across
// wherever it slides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/Instantiate.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/sdl/PicturePlacement.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/CameraFraming.h"
#include "game/ui/OnboardingManager.h"
#include "game/ui/UIGameManager.h"
#include "game/ui/UIOnboardingManager.h"
#include "game/ui/UIUnitSelector.h"
#include "game/ui/UIUnitUpgrader.h"
#include "game/units/UnitsManager.h"
#include "tests/support/BootedGame.h"

using namespace engine;
using namespace quorvel;

namespace {

struct Shape {
  const char* name;
  glm::ivec2 window;  // the window or screen, in pixels; the game's screen is PicturePlacement's part of it
};

// An upright rectangle on the screen, in pixels.
struct Box {
  glm::vec2 lo{INFINITY}, hi{-INFINITY};
  std::string what;
  void Add(glm::vec2 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
};

Box BoxOf(const GameObject& g) {
  Box box{glm::vec2(INFINITY), glm::vec2(-INFINITY), ObjectPath(g)};
  if (const auto* rect = dynamic_cast<const RectTransform*>(&g.transform())) {
    glm::vec3 corners[4];
    rect->WorldCorners(corners);
    for (const glm::vec3& c : corners) box.Add(glm::vec2(c));
  }
  return box;
}

// Half a pixel of slack for rounding.
bool Overlap(const Box& a, const Box& b) {
  return a.lo.x < b.hi.x - 0.5f && b.lo.x < a.hi.x - 0.5f && a.lo.y < b.hi.y - 0.5f && b.lo.y < a.hi.y - 0.5f;
}
bool Inside(const Box& inner, const Box& outer) {
  return inner.lo.x >= outer.lo.x - 0.5f && inner.lo.y >= outer.lo.y - 0.5f && inner.hi.x <= outer.hi.x + 0.5f &&
         inner.hi.y <= outer.hi.y + 0.5f;
}
std::string Describe(const Box& b) {
  return b.what + " (" + std::to_string(int(b.lo.x)) + "," + std::to_string(int(b.lo.y)) + ")-(" +
         std::to_string(int(b.hi.x)) + "," + std::to_string(int(b.hi.y)) + ")";
}

class ScreenShapes : public testing_support::BootedGame, public testing::WithParamInterface<Shape> {
 protected:
  ScreenShapes() {
    screen = PicturePlacement::Fit(GetParam().window, WindowSettings{}.WidestAspect).Size;
    Screen::SetSize(screen.x, screen.y);
  }

  Box ScreenBox() const { return {{0, 0}, glm::vec2(screen), "the screen"}; }

  // Every graphic the player sees on the HUD, whole on the screen.
  void ExpectAllWhole(const std::string& moment) {
    SCOPED_TRACE(moment);
    for (Graphic* g : MainScene().Find("HUD")->GetComponentsInChildren<Graphic>()) {
      if (!g->IsActiveAndEnabled() || !(g->GroupAlpha() > 0.0f) || !(g->Tint.A > 0.0f)) continue;
      if (auto* text = dynamic_cast<Text*>(g); text && text->GetText().empty()) continue;
      const Box b = BoxOf(*g->gameObject());
      EXPECT_TRUE(Inside(b, ScreenBox())) << Describe(b) << " is not whole on " << Describe(ScreenBox());
    }
  }

  // The controls of a moment, those shown: none lies on another, and each inside `within` when given.
  static void ExpectApart(const std::string& moment, const std::vector<const GameObject*>& controls,
                          const GameObject* within = nullptr) {
    SCOPED_TRACE(moment);
    std::vector<Box> shown;
    for (const GameObject* c : controls) {
      ASSERT_NE(c, nullptr);
      if (c->activeInHierarchy()) shown.push_back(BoxOf(*c));
    }
    EXPECT_GE(shown.size(), 2u) << "nothing to compare";
    for (size_t i = 0; i < shown.size(); ++i) {
      if (within) {
        EXPECT_TRUE(Inside(shown[i], BoxOf(*within))) << Describe(shown[i]) << " outside " << within->Name;
      }
      for (size_t j = i + 1; j < shown.size(); ++j)
        EXPECT_FALSE(Overlap(shown[i], shown[j])) << Describe(shown[i]) << " on " << Describe(shown[j]);
    }
  }

  static std::vector<const GameObject*> Cards(bool upgrades) {
    std::vector<const GameObject*> out;
    UIGameManager& panels = *UIGameManager::Instance;
    if (upgrades)
      for (const auto& card : panels.UnitUpgraders) out.push_back(card->gameObject());
    else
      for (const auto& card : panels.UnitSelectors) out.push_back(card->gameObject());
    return out;
  }

  static std::vector<const GameObject*> TopOfTheScreen() {
    UIManager& ui = *UIManager::Instance;
    return {ui.PanelGolds.Get(), ui.PanelGems.Get(), ui.ButtonSetting.Get()};
  }

  static void ExpectResultCardApart(const std::string& moment, const GameObject& screen) {
    const GameObject* found = nullptr;
    for (size_t i = 0; i < screen.ChildCount(); ++i)
      if (screen.Child(i)->Name == "Card") found = screen.Child(i);
    ASSERT_NE(found, nullptr);
    const GameObject& card = *found;
    std::vector<const GameObject*> parts;
    for (size_t i = 0; i < card.ChildCount(); ++i) parts.push_back(card.Child(i));
    ExpectApart(moment, parts, &card);
  }

  // The fight's corners as the battle camera shows them.
  static Box FightOnScreen() {
    Box box{glm::vec2(INFINITY), glm::vec2(-INFINITY), "the fight"};
    const CameraFraming* framing = Camera::Main()->GetComponent<CameraFraming>();
    for (const glm::vec3& p : framing->FramedPoints) box.Add(glm::vec2(Camera::Main()->WorldToScreenPoint(p)));
    return box;
  }

  glm::ivec2 screen{0};
};

}  // namespace

TEST_P(ScreenShapes, EveryScreenShowsItsControlsWholeAndApart) {
  UntilPlayable();
  UIManager& ui = *UIManager::Instance;
  UIGameManager& panels = *UIGameManager::Instance;
  const LevelDisplayUpdater& display = *ui.LevelTextUpdater;

  // Between levels, after a loss: the level display, the play button, the upgrade cards and the hint
  // that points at them.
  OnboardingManager::Instance->RegisterLose();
  InventoryManager::Instance->GainResource(100, ResourceType::GOLD);
  panels.ShowUpgradeUnitsPanel();
  OnboardingManager::Instance->ShowUpgradeOnboarding();
  Seconds(0.5);
  std::vector<const GameObject*> between = TopOfTheScreen();
  for (const GameObject* part :
       {display.CurrentLevelText->gameObject(), display.CurrentTierImage->gameObject(),
        display.NextTierImage->gameObject(), display.ProgressBar->gameObject(), ui.ButtonNextLevel.Get()})
    between.push_back(part);
  for (const GameObject* card : Cards(true)) between.push_back(card);
  ExpectApart("between levels", between);
  ExpectApart("the upgrade hint between levels",
              {OnboardingManager::Instance->UiOnboardingManager->PanelUnitUpgradeOnboarding.Get(), display.gameObject(),
               ui.ButtonNextLevel.Get(), panels.PanelUpgradeUnits.Get()});
  ExpectAllWhole("between levels");

  ui.OnButtonSettingsClick();
  Seconds(1);  // the settings button has slid up
  const GameObject& settings = *ui.PanelSettings;
  std::vector<const GameObject*> rows;
  for (size_t i = 0; i < settings.ChildCount(); ++i) rows.push_back(settings.Child(i));
  ExpectApart("the settings panel", rows, &settings);
  ExpectApart("the settings panel and the top of the screen", {&settings, ui.ButtonSetting.Get(), ui.PanelGems.Get()});
  ExpectAllWhole("settings");
  ui.OnButtonCloseSettings();
  Seconds(1);

  PressPlay();
  Seconds(0.5);
  std::vector<const GameObject*> play = TopOfTheScreen();
  play.push_back(ui.PanelLevelProgress.Get());
  play.push_back(panels.EnergySliderObject.Get());
  for (const GameObject* card : Cards(false)) play.push_back(card);
  ExpectApart("a level runs", play);
  ExpectAllWhole("a level runs");

  // The whole fight shows between the top and the bottom of the HUD, clear of every control.
  const Box fight = FightOnScreen();
  const glm::vec2 rows01 = ui.BattlefieldRows();
  EXPECT_TRUE(Inside(fight, {{0, rows01.x}, {float(screen.x), rows01.y}, "the battlefield's rows"}))
      << Describe(fight) << " between rows " << rows01.x << " and " << rows01.y;
  for (const GameObject* control : play)
    EXPECT_FALSE(Overlap(fight, BoxOf(*control))) << Describe(fight) << " under " << Describe(BoxOf(*control));
  // ...and fills them: a framing with room to spare on every side would show the fight smaller than it can.
  const float spareX = std::min(fight.lo.x, screen.x - fight.hi.x);
  const float spareY = std::min(fight.lo.y - rows01.x, rows01.y - fight.hi.y);
  EXPECT_LT(std::min(spareX, spareY), 0.05f * screen.y) << Describe(fight);

  ui.WinLevelDisplay();
  Frames(1);
  ExpectResultCardApart("won", *ui.PanelWinLevel);
  ExpectAllWhole("won");
  ui.FailLevelDisplay();
  Frames(1);
  ExpectResultCardApart("lost", *ui.PanelFailLevel);
  ExpectAllWhole("lost");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes,
                         testing::Values(Shape{"Phone9x16", {540, 960}}, Shape{"Phone9x19_5", {1080, 2340}},
                                         Shape{"Phone9x21", {1080, 2520}}, Shape{"Tablet3x4", {1536, 2048}},
                                         Shape{"LandscapeWindow", {1280, 720}},
                                         Shape{"SmallLandscapeWindow", {800, 600}}, Shape{"NarrowWindow", {360, 900}}),
                         [](const testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

// The reference phone, measured: the smallest fighter and the bomb where the fight takes them.
class PhoneSizes : public testing_support::BootedGame {
 protected:
  // Pixels from the feet to the top of the head of the player's fighter at its first tier, standing
  // at `at`, and pixels across the bomb's body there.
  static float FighterHeight(glm::vec3 at) {
    GameObject& fighter = Instantiate(*UnitsManager::Instance->FindUnitTemplate(UnitType::FIGHTER, TEAM::PLAYER), at,
                                      glm::quat(1, 0, 0, 0));
    float low = INFINITY, high = -INFINITY;
    for (const MeshRenderer* r : fighter.GetComponentsInChildren<MeshRenderer>()) {
      const Bounds b = r->WorldBounds();
      low = std::min(low, b.Center.y - b.Extents.y);
      high = std::max(high, b.Center.y + b.Extents.y);
    }
    Destroy(&fighter);
    return OnScreen(glm::vec3(at.x, high, at.z)).y - OnScreen(glm::vec3(at.x, std::max(low, 0.0f), at.z)).y;
  }
  static float BombWidth(glm::vec3 at) {
    const GameObject* body = SceneManager::GetActiveScene().Find("BombField/Bomb/Body");
    const Bounds b = body->GetComponent<MeshRenderer>()->WorldBounds();
    const glm::vec3 centre(at.x, b.Center.y, at.z);
    return OnScreen(centre + glm::vec3(b.Extents.x, 0, 0)).x - OnScreen(centre - glm::vec3(b.Extents.x, 0, 0)).x;
  }
};

TEST_F(PhoneSizes, AtNineBySixteenAFighterStandsFortyPixelsTallAndTheBombIsThirtySixAcross) {
  ASSERT_EQ(Screen::Width(), 540);
  ASSERT_EQ(Screen::Height(), 960);
  UntilPlayable();
  PressPlay();
  Frames(2);
  struct Place {
    const char* what;
    glm::vec3 at;
    bool bomb;  // the bomb slides here
  };
  for (const Place& p :
       {Place{"the computer's spawn line", {0, 0, 28}, false}, Place{"the far corner of the fight", {15, 0, 28}, false},
        Place{"the enemy's finish line", {0, 0, 20}, true}, Place{"the bomb's start", {0, 0, 0}, true},
        Place{"the player's finish line", {0, 0, -20}, true}}) {
    SCOPED_TRACE(p.what);
    const float fighter = FighterHeight(p.at);
    RecordProperty(std::string("fighter px at ") + p.what, std::to_string(fighter));
    std::printf("%s: a fighter stands %.1f px tall", p.what, fighter);
    EXPECT_GE(fighter, 40.0f);
    if (p.bomb) {
      const float bomb = BombWidth(p.at);
      RecordProperty(std::string("bomb px at ") + p.what, std::to_string(bomb));
      std::printf(", the bomb is %.1f px across", bomb);
      EXPECT_GE(bomb, 36.0f);
    }
    std::printf("\n");
  }
}
