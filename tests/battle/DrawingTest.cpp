/*
 * Plays queued touch and mouse strokes through the test battle and counts what ends up in the
 * player's unit list, the energy pool and the haptic recorder. Drag and Rest build a list of
 * ground points and queue them through Stroke; nothing moves until a test calls Play or
 * PlayFrames, so a test can look at the battle in the middle of a stroke. A type has to be
 * selected before a stroke can draw. Timings assume sixty frames a second, so a stroke of 30
 * points lasts half a second.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/OnboardingManager.h"
#include "tests/support/BattleFixture.h"

using namespace engine;
using namespace quorvel;
using namespace testing_support;

namespace {

constexpr float COST = 10;

// The drawing input of the test battle with a cost of 10 per unit and no passive income, so that
// the pool shows exactly what was paid.
class Drawing : public BattleFixture {
 protected:
  // The cost is set on the templates before a test draws, so the units copied from them carry it.
  // Fighters and walls alone are repriced; a test that draws another type would pay that type's
  // own cost.
  Drawing() {
    Energy->PassiveIncomeActivated = false;
    for (UnitType type : {UnitType::FIGHTER, UnitType::WALL})
      SetField(*Units->FindUnitTemplate(type, TEAM::PLAYER)->GetComponent<Unit>(), "EnergyCost",
               static_cast<int>(COST));
  }

  // Counts the units now in the player's list, not those ever drawn, so a unit leaving the battle
  // would lower it.
  size_t Drawn() const { return Units->PlayerUnits().size(); }

  // A straight stroke from `from` to `to`, one point a frame for `frames` frames.
  void Drag(glm::vec3 from, glm::vec3 to, int frames) {
    std::vector<glm::vec3> points;
    // Dividing by frames - 1 puts the last point exactly on `to`: with 60 frames, i runs to 59 and
    // 59/59 is 1. `frames` must be at least 2.
    for (int i = 0; i < frames; ++i) points.push_back(glm::mix(from, to, static_cast<float>(i) / (frames - 1)));
    Stroke(points);
  }
  // A finger that goes down at `at` and rests there for `frames` frames before it is lifted.
  void Rest(glm::vec3 at, int frames) { Stroke(std::vector<glm::vec3>(static_cast<size_t>(frames), at)); }
};

}  // namespace

TEST_F(Drawing, TheTestBattleLoadsWithEveryPieceInPlace) {
  // An assertion rather than an expectation, because the lines below dereference these pointers.
  ASSERT_TRUE(Units && Energy && Game && LevelBomb && DrawInput && MainCamera);
  for (UnitType type : {UnitType::FIGHTER, UnitType::GUNNER, UnitType::WALL})
    for (TEAM team : {TEAM::PLAYER, TEAM::AI}) EXPECT_NE(Units->FindUnitTemplate(type, team), nullptr);
  EXPECT_FLOAT_EQ(LevelBomb->CurrentProgress(), 0.5f);
  EXPECT_FALSE(Game->LevelEnd());
  EXPECT_EQ(Energy->CurrentEnergy, 100);
}

// Steps the drag one frame at a time, so that a second unit in the same frame or a gap of the
// wrong length shows up.
TEST_F(Drawing, ADragDrawsAtMostOneUnitAFrameAndOnlyAfterTheDelay) {
  Units->SelectUnit(UnitType::FIGHTER, TEAM::PLAYER);
  auto& onboarding = GameObject::Create("Onboarding", nullptr).AddComponent<OnboardingManager>();
  Drag({-8, 0, -32}, {8, 0, -26}, 60);
  std::vector<double> times;
  // 70 frames outlast the 60 queued points, so the count also covers the frames after the finger
  // has lifted.
  for (int frame = 0; frame < 70; ++frame) {
    const size_t before = Drawn();
    PlayFrames(1);
    ASSERT_LE(Drawn(), before + 1) << "at most one unit a frame";
    if (Drawn() > before) times.push_back(Runtime->GetClock().Time);
  }
  // Nine draws span eight gaps of seven frames, 56 in all, which fits into 60; a tenth would need
  // 63.
  ASSERT_EQ(times.size(), 9u) << "one unit every seventh frame of a one-second drag";
  for (size_t i = 1; i < times.size(); ++i) {
    EXPECT_GT(times[i] - times[i - 1], 0.1);
    // The gap must exceed 0.1 s, which is six frames, so the seventh is the first that can draw,
    // at about 0.117 s. The limit of 0.125 s leaves room for that rounding but not for an eighth
    // frame at 0.133 s.
    EXPECT_LT(times[i] - times[i - 1], 0.1 + 1.5 * testing_support::FRAME);
  }
  EXPECT_EQ(Energy->CurrentEnergy, 100 - 9 * COST);
  EXPECT_EQ(MediumPulses(), 9u);
  EXPECT_TRUE(onboarding.UnitsDrawn);
  for (const Ref<Unit>& u : Units->PlayerUnits()) {
    EXPECT_EQ(u->Team, TEAM::PLAYER);
    EXPECT_NEAR(u->transform().Position().y, 0, 0.3f) << "drawn onto the ground";
  }
}

TEST_F(Drawing, AFingerRestingOnItsNewUnitDrawsNoMoreUntilItMovesOnOrStartsAgain) {
  Units->SelectUnit(UnitType::WALL, TEAM::PLAYER);  // walls stand where they are drawn
  const glm::vec3 first{0, 0, -30}, second{4, 0, -30};
  // Forty frames are about 0.67 s, long enough for several draws if the delay were the sole limit.
  // A count of one therefore shows that the new wall itself holds back the finger.
  Rest(first, 40);
  Play(0.8);
  ASSERT_EQ(Drawn(), 1u) << "the finger rests on the wall it has just drawn";
  const Ref<Unit> wall = Units->PlayerUnits().front();
  // Half a second on the old wall, then half a second on open ground, in one unbroken stroke.
  std::vector<glm::vec3> onward(30, first);
  onward.insert(onward.end(), 30, second);
  Stroke(onward);  // a new stroke: the older wall may be drawn on again
  Play(0.2);
  EXPECT_EQ(Drawn(), 2u) << "a new stroke draws on an older unit";
  // Brings the stroke to 0.5 s, the end of its resting half. The wall drawn at its start now
  // blocks the finger, although the older one beneath did not.
  Play(0.3);
  EXPECT_EQ(Drawn(), 2u);
  Play(0.6);
  EXPECT_EQ(Drawn(), 3u) << "moving on to the ground draws once more";
  EXPECT_NEAR(Units->PlayerUnits().back()->transform().Position().x, second.x, 0.5f);
  EXPECT_TRUE(wall);
}

TEST_F(Drawing, NothingIsDrawnWithoutAChosenTypeOrAfterTheLevelEndedOrOverAnObstacle) {
  // Later tests do draw at this point, so the missing type is what stops it here.
  Rest({0, 0, -30}, 30);
  Play(0.6);
  EXPECT_EQ(Drawn(), 0u) << "no type chosen";

  Units->SelectUnit(UnitType::FIGHTER, TEAM::PLAYER);
  GameObject& rock = GameObject::Create("Rock", nullptr);
  // Raised by half its height of 2, the box stands on the ground and covers the touched point.
  rock.transform().SetPosition({6, 1, -30});
  rock.AddComponent<BoxCollider>().Size = {3, 2, 3};
  Rest({6, 0, -30}, 30);
  Play(0.6);
  EXPECT_EQ(Drawn(), 0u) << "the rock is on neither \"Unit\" nor \"SpawnArea\"";

  // Ending the level comes last because nothing here starts it again. The finger returns to the
  // point clear of the rock, so the ended level is the one remaining reason to refuse.
  Game->EndLevel(false);
  Rest({0, 0, -30}, 30);
  Play(0.6);
  EXPECT_EQ(Drawn(), 0u) << "the level has ended";
  EXPECT_EQ(Energy->CurrentEnergy, 100);
}

TEST_F(Drawing, AMouseWithoutATouchNeverDraws) {
  Units->SelectUnit(UnitType::FIGHTER, TEAM::PLAYER);
  InputState& input = Runtime->GetInput();
  input.QueueMouseMove(ScreenPoint({0, 0, -30}));
  input.QueueMouseButton(0, true);
  Play(0.5);
  // Without this check, a mouse press that never arrived would pass for one that was ignored.
  ASSERT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Drawn(), 0u);
  input.QueueMouseButton(0, false);
  Play(0.1);
  Rest({0, 0, -30}, 10);  // the same point with a finger
  Play(0.2);
  EXPECT_EQ(Drawn(), 1u);
}

TEST_F(Drawing, AFingerOverThePanelsDrawsNothingForAsLongAsItStaysThere) {
  Units->SelectUnit(UnitType::WALL, TEAM::PLAYER);
  // The RectTransform is handed over at creation and becomes the object's transform, which is what
  // makes the static_cast below valid.
  GameObject& canvas = GameObject::Create("Panels", nullptr, std::make_unique<RectTransform>());
  canvas.AddComponent<Canvas>();
  GameObject& panel = GameObject::Create("Panel", &canvas.transform(), std::make_unique<RectTransform>());
  auto& rect = static_cast<RectTransform&>(panel.transform());
  rect.AnchorMin = {0, 0};
  rect.AnchorMax = {1, 0.5f};  // the lower half of the screen
  // With a zero size delta the panel has exactly the size its anchors span.
  rect.SetSizeDelta({0, 0});
  panel.AddComponent<Image>();
  const glm::vec3 low{0, 0, -34}, high{8, 0, -4};  // high stays clear of the bomb
  // Keeps the two points on either side of the panel's upper edge, so a changed camera fails here
  // instead of emptying the test of meaning.
  ASSERT_LT(ScreenPoint(low).y, 480);
  ASSERT_GT(ScreenPoint(high).y, 480);
  std::vector<glm::vec3> stroke(30, low);
  stroke.insert(stroke.end(), 30, high);
  Stroke(stroke);
  // 27 of the 30 low frames have played, so the finger has not yet left the panel.
  Play(0.45);
  EXPECT_EQ(Drawn(), 0u);
  Play(0.6);
  EXPECT_EQ(Drawn(), 1u) << "the same finger draws once it has left the panel";
}

TEST_F(Drawing, WithoutEnoughEnergyNothingIsDrawnOrPulsedAndTheNextFrameTriesAgain) {
  Units->SelectUnit(UnitType::FIGHTER, TEAM::PLAYER);
  // 9 against a cost of 10: one short, the closest refusal.
  Energy->CurrentEnergy = static_cast<int>(COST) - 1;
  Rest({0, 0, -30}, 60);
  Play(0.5);
  EXPECT_EQ(Drawn(), 0u);
  EXPECT_EQ(MediumPulses(), 0u);
  EXPECT_EQ(Energy->CurrentEnergy, COST - 1);
  Energy->CurrentEnergy = 100;
  // A single frame is enough only if the delay had already run out. Had each refusal restarted it,
  // the draw could have come up to seven frames later.
  PlayFrames(1);
  EXPECT_EQ(Drawn(), 1u) << "the delay did not restart on the refused tries";
  EXPECT_EQ(Energy->CurrentEnergy, 100 - COST);
}
