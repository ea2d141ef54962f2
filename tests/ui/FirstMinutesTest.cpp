// A new player's first minutes in the real scenes, booted headless: the tutorial's hints as they are
// laid out and seen, the upgrade cards under a finger, RETRY, the settings that must hold from launch,
// the reminder switch, the paused veil and the click every button gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Application.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Platform.h"
#include "engine/platform/headless/RecordingHapticBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/levels/LevelManager.h"
#include "game/progression/UnitsProgressionManager.h"
#include "game/services/AudioManager.h"
#include "game/services/GameSounds.h"
#include "game/services/NotificationManager.h"
#include "game/ui/OnboardingManager.h"
#include "game/ui/UIGameManager.h"
#include "game/ui/UIOnboardingManager.h"
#include "game/ui/UIUnitSelector.h"
#include "game/ui/UIUnitUpgrader.h"
#include "game/units/UnitsManager.h"
#include "tests/audio/CapturedMix.h"
#include "tests/support/BootedGame.h"

using namespace engine;
using namespace quorvel;

namespace {

// An upright rectangle on the screen, in pixels.
struct Box {
  glm::vec2 lo{0}, hi{0};
  std::string what;
};

// The box starts inside out, so the first corner sets both ends. An object without a RectTransform
// keeps that empty box, which overlaps nothing and counts as inside any ordinary box.
Box BoxOf(const GameObject& g) {
  Box box{glm::vec2(INFINITY), glm::vec2(-INFINITY), g.Name};
  const auto* rect = dynamic_cast<const RectTransform*>(&g.transform());
  if (!rect) return box;
  glm::vec3 corners[4];
  rect->WorldCorners(corners);
  for (const glm::vec3& c : corners) {
    box.lo = glm::min(box.lo, glm::vec2(c));
    box.hi = glm::max(box.hi, glm::vec2(c));
  }
  return box;
}

// The comparisons are strict, so neighbours that merely share an edge do not overlap: a box ending
// at x 100 and one starting at x 100 are clear of each other.
bool Overlap(const Box& a, const Box& b) {
  return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y;
}

// Half a pixel of slack absorbs rounding in the layout: against an outer edge at 540, an inner
// edge at 540.4 still passes and one at 540.6 does not.
bool Inside(const Box& inner, const Box& outer) {
  return inner.lo.x >= outer.lo.x - 0.5f && inner.lo.y >= outer.lo.y - 0.5f && inner.hi.x <= outer.hi.x + 0.5f &&
         inner.hi.y <= outer.hi.y + 0.5f;
}

// What of a branch the player sees: every graphic that is active, not faded out by a canvas group,
// not see-through and, for a text, not empty.
std::vector<Box> SeenGraphics(const GameObject& root) {
  std::vector<Box> out;
  if (!root.activeInHierarchy()) return out;
  for (Graphic* g : root.GetComponentsInChildren<Graphic>()) {
    // Written as "not greater than zero" so that an alpha that is not a number also counts as
    // unseen.
    if (!g->IsActiveAndEnabled() || !(g->GroupAlpha() > 0.0f) || !(g->Tint.A > 0.0f)) continue;
    // An empty text still has a rectangle; counting it would report overlaps with something nobody
    // can see.
    if (auto* text = dynamic_cast<Text*>(g); text && text->GetText().empty()) continue;
    out.push_back(BoxOf(*g->gameObject()));
  }
  return out;
}

std::string Describe(const Box& b) {
  return b.what + " (" + std::to_string(int(b.lo.x)) + "," + std::to_string(int(b.lo.y)) + ")-(" +
         std::to_string(int(b.hi.x)) + "," + std::to_string(int(b.hi.y)) + ")";
}

class FirstMinutes : public testing_support::BootedGame {
 protected:
  explicit FirstMinutes(testing_support::BootOptions o = {}) : BootedGame(std::move(o)) {}
  // The haptics switch is static and outlives the engine, so a test that turns vibration off would
  // otherwise hand that state to the next test in the same process.
  ~FirstMinutes() override { Haptics::SetEnabled(true); }

  static UIOnboardingManager& Overlays() { return *OnboardingManager::Instance->UiOnboardingManager; }
  static UIGameManager& Panels() { return *UIGameManager::Instance; }
  static UnitsProgressionManager& Progression() { return *UnitsProgressionManager::Instance; }
  // Throws instead of answering null, because callers use the reference at once; the test
  // framework reports the exception as a failure of that test.
  static UIUnitUpgrader& UpgradeCard(UnitType type) {
    for (const auto& card : Panels().UnitUpgraders)
      if (card->UpgradedType == type) return *card;
    throw std::runtime_error("no upgrade card");
  }
  static int Price(UnitType type) { return Progression().GetUnitStats(type)->UpgradePrice; }
  // Moves just the difference through the inventory's own gain and consume calls: with 30 gold,
  // asking for 100 gains 70 and asking for 10 consumes 20. An equal amount makes no call.
  static void SetGold(int amount) {
    InventoryManager& inventory = *InventoryManager::Instance;
    const int now = inventory.GetResourceAmmount(ResourceType::GOLD);
    if (amount > now)
      inventory.GainResource(amount - now, ResourceType::GOLD);
    else if (amount < now)
      inventory.ConsumeResource(now - amount, ResourceType::GOLD);
  }

  // The card a hint points at: the fighter's for the card hint, the first card that can be bought for
  // the upgrade hint, none for the others.
  static const GameObject* PointedCard(const GameObject* hint) {
    UIOnboardingManager& o = Overlays();
    if (hint == o.PanelUnitSelectorsOnboarding.Get())
      for (const auto& card : Panels().UnitSelectors)
        if (card->OfferedType == UnitType::FIGHTER) return card->gameObject();
    // When no card can be bought this finds none. ExpectHintsClear then skips the pointing check
    // and treats all the cards on display as places the hint must not cover.
    if (hint == o.PanelUnitUpgradeOnboarding.Get())
      for (const auto& card : Panels().UnitUpgraders)
        if (card->UpgradeButton->IsInteractable()) return card->gameObject();
    return nullptr;
  }

  // Checks the hints as the frame lays them out and answers the one seen (null for none): at most one
  // hint is seen, the common overlay only with one, a seen hint lies on the screen and covers neither
  // the play button, nor the level display, nor a card it does not point at; it does point at the
  // card it is about.
  const GameObject* ExpectHintsClear(const std::string& moment) {
    SCOPED_TRACE(moment);
    UIOnboardingManager& o = Overlays();
    std::vector<std::pair<const GameObject*, std::vector<Box>>> seen;
    // A panel may be active and still show nothing, so a hint counts as seen by its visible
    // graphics, not by the panel's active flag. The drawing hint relies on this after a lost
    // level.
    for (const GameObject* panel : {o.PanelUnitSelectorsOnboarding.Get(), o.PanelDrawUnitsOnboarding.Get(),
                                    o.PanelEnergyOnboarding.Get(), o.PanelUnitUpgradeOnboarding.Get()})
      if (std::vector<Box> boxes = SeenGraphics(*panel); !boxes.empty()) seen.push_back({panel, boxes});
    const std::vector<Box> overlay = SeenGraphics(*o.PanelOnboarding);
    EXPECT_LE(seen.size(), 1u) << "two hints at once";
    if (seen.empty()) {
      EXPECT_TRUE(overlay.empty()) << "the common overlay without a hint";
      return nullptr;
    }
    // With a single hint these loops do nothing. When the count above has already failed, they
    // name the graphics that lie on each other.
    for (size_t i = 0; i < seen.size(); ++i)
      for (size_t j = i + 1; j < seen.size(); ++j)
        for (const Box& a : seen[i].second)
          for (const Box& b : seen[j].second) EXPECT_FALSE(Overlap(a, b)) << Describe(a) << " on " << Describe(b);

    std::vector<Box> controls;
    UIManager& ui = *UIManager::Instance;
    // A control that is not on display cannot be covered, so hidden ones are left out.
    if (ui.ButtonNextLevel->activeInHierarchy()) controls.push_back(BoxOf(*ui.ButtonNextLevel));
    if (const GameObject& display = *ui.LevelTextUpdater->gameObject(); display.activeInHierarchy())
      controls.push_back(BoxOf(display));
    const Box screen{{0, 0}, {float(Screen::Width()), float(Screen::Height())}, "the screen"};
    for (auto& [hint, boxes] : seen) {
      // The hint and the common overlay are drawn together, so both must stay on the screen and
      // off the controls. The pointing check further down uses the hint's own boxes alone, so that
      // the overlay cannot satisfy it.
      std::vector<Box> all = boxes;
      all.insert(all.end(), overlay.begin(), overlay.end());
      const GameObject* pointed = PointedCard(hint);
      std::vector<Box> cards;
      // Collects the cards to keep clear of. A closed panel adds none, and the pointed card is
      // left out because the hint is meant to lie on it. The list is generic since selectors and
      // upgraders are different types.
      auto addCards = [&](const GameObject& panel, const auto& list) {
        if (!panel.activeInHierarchy()) return;
        for (const auto& card : list)
          if (card->gameObject() != pointed) cards.push_back(BoxOf(*card->gameObject()));
      };
      addCards(*Panels().PanelSelectUnits, Panels().UnitSelectors);
      addCards(*Panels().PanelUpgradeUnits, Panels().UnitUpgraders);
      for (const Box& b : all) {
        EXPECT_TRUE(Inside(b, screen)) << Describe(b) << " leaves the screen";
        for (const Box& c : controls) EXPECT_FALSE(Overlap(b, c)) << Describe(b) << " covers " << Describe(c);
        for (const Box& c : cards) EXPECT_FALSE(Overlap(b, c)) << Describe(b) << " covers the card " << Describe(c);
      }
      if (pointed) {
        const Box card = BoxOf(*pointed);
        // One graphic wholly on the card is enough; the hint's other graphics may lie beside it.
        EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) { return Inside(b, card); }))
            << "nothing of " << hint->Name << " lies on the card it points at, " << Describe(card);
      }
    }
    // If two hints were seen, the failure is already recorded and the first in the panel order
    // above is answered.
    return seen.front().first;
  }

  void OpenSettings() {
    Tap(*UIManager::Instance->ButtonSetting);
    Seconds(1);  // the switches' knobs come to rest
  }
  static GameObject& Setting(const std::string& name) { return Hud("PanelSettings/" + name); }
};

}  // namespace

// One unbroken walk, because each hint depends on what the steps before it left behind: the lost
// level, the claimed gold, the purchase and the drawing that never came.
TEST_F(FirstMinutes, TheFirstLossClaimUpgradeHintAndFirstPurchaseNeverShowTwoHintsNorCoverTheControls) {
  UntilPlayable();
  UIOnboardingManager& o = Overlays();
  EXPECT_EQ(ExpectHintsClear("before the first level"), nullptr);
  PressPlay();
  EXPECT_EQ(ExpectHintsClear("the first level starts"), o.PanelUnitSelectorsOnboarding.Get());
  Tap(Hud("BattlePanels/PanelSelectUnits/FighterCard"));
  EXPECT_EQ(ExpectHintsClear("a card is chosen"), o.PanelDrawUnitsOnboarding.Get());

  // The player never draws: the computer brings the bomb home. The drawing hint's flow still waits.
  GameManager& game = *GameManager::Instance;
  UIManager& ui = *UIManager::Instance;
  // At most 600 half seconds, which is 300 seconds of game time, so a level that never ends fails
  // the test instead of hanging it. The hints are checked again after each half second.
  for (int i = 0; i < 600 && !ui.PanelFailLevel->activeSelf(); ++i) {
    Seconds(0.5);
    const GameObject* hint = ExpectHintsClear("while the level is lost, " + std::to_string(i * 0.5) + " s");
    // The level can be over before the fail screen is up, and the hint must already be gone in
    // that gap.
    if (game.LevelEnd()) {
      EXPECT_EQ(hint, nullptr) << "the drawing hint's moment has passed";
    }
  }
  ASSERT_TRUE(ui.PanelFailLevel->activeSelf()) << "the level was never lost";
  EXPECT_TRUE(o.PanelDrawUnitsOnboarding->activeSelf()) << "its flow still waits for a drawing";
  EXPECT_EQ(ExpectHintsClear("the fail screen"), nullptr);

  Tap(*ui.ButtonClaimFail->gameObject());
  ASSERT_GT(Gold(), 0) << "the walk needs a first loss that pays";
  EXPECT_TRUE(Panels().PanelUpgradeUnits->activeSelf());
  EXPECT_TRUE(ui.ButtonNextLevel->activeSelf());
  EXPECT_TRUE(ui.LevelTextUpdater->gameObject()->activeSelf());
  EXPECT_EQ(ExpectHintsClear("claimed after the first loss"), o.PanelUnitUpgradeOnboarding.Get());

  // Enough gold for the cheapest card: the hand lies on a card that can be bought.
  int cheapest = INT_MAX;
  for (const auto& card : Panels().UnitUpgraders) cheapest = std::min(cheapest, Price(card->UpgradedType));
  // Gold is raised to the cheapest price but never lowered: 30 gold with a price of 50 becomes 50,
  // while 80 stays 80.
  SetGold(std::max(Gold(), cheapest));
  Frames(1);
  ASSERT_EQ(ExpectHintsClear("gold for one upgrade"), o.PanelUnitUpgradeOnboarding.Get());
  const GameObject* pointed = PointedCard(o.PanelUnitUpgradeOnboarding.Get());
  ASSERT_NE(pointed, nullptr);
  UIUnitUpgrader& card = *pointed->GetComponent<UIUnitUpgrader>();
  // Level, gold and price are read before the tap, because the purchase changes the first two and
  // the price is looked up from the unit's current stats.
  const int level = Progression().GetUnitLevel(card.UpgradedType);
  const int gold = Gold();
  const int price = Price(card.UpgradedType);

  Tap(*card.UnitImage->gameObject());  // where the hand's fingertip rests: the unit's picture
  EXPECT_EQ(Progression().GetUnitLevel(card.UpgradedType), level + 1);
  EXPECT_EQ(Gold(), gold - price);
  EXPECT_TRUE(OnboardingManager::Instance->UpgradeOnboardingCompleted());
  EXPECT_EQ(ExpectHintsClear("after the first purchase"), nullptr);

  // Level 1 again: the new first-level flow asks for a card while the old one still waits for a
  // drawing; the card comes first.
  PressPlay();
  EXPECT_EQ(ExpectHintsClear("level 1 again"), o.PanelUnitSelectorsOnboarding.Get());
  Tap(Hud("BattlePanels/PanelSelectUnits/GunnerCard"));
  EXPECT_EQ(ExpectHintsClear("level 1 again, a card chosen"), o.PanelDrawUnitsOnboarding.Get());
}

// Taps eight places on one card, each of which must buy exactly one level, then repeats the tap in
// two states where buying is impossible and expects a refusal with level and gold untouched.
TEST_F(FirstMinutes, ATapAnywhereOnAnAffordableCardBuysOnceAndOnOneThatCannotBeBoughtNothing) {
  UntilPlayable();
  Panels().ShowUpgradeUnitsPanel();
  Frames(1);
  UIUnitUpgrader& card = UpgradeCard(UnitType::GUNNER);
  int refused = 0;
  Runtime->Service<EventSystem>().ButtonRefused.AddListener([&](Button&) { ++refused; });

  // The picture, the level, the tier steps, the price strip and the four corners of the card.
  const Box box = BoxOf(*card.gameObject());
  std::vector<std::pair<std::string, glm::vec2>> places = {{"picture", OnScreen(*card.UnitImage->gameObject())},
                                                           {"level", OnScreen(*card.LevelText->gameObject())},
                                                           {"steps", OnScreen(*card.TierSteps[1]->gameObject())},
                                                           {"price", OnScreen(*card.UpgradePriceText->gameObject())}};
  // Each corner is moved 3 pixels towards the centre on both axes, so the tap is not on the edge
  // itself. For a card from (100, 200) to (300, 400) the taps fall at (103, 203), (297, 397),
  // (103, 397) and (297, 203).
  for (glm::vec2 corner : {box.lo, box.hi, glm::vec2(box.lo.x, box.hi.y), glm::vec2(box.hi.x, box.lo.y)})
    places.push_back({"corner", corner + glm::sign(0.5f * (box.lo + box.hi) - corner) * 3.0f});
  for (const auto& [where, at] : places) {
    SCOPED_TRACE(where);
    const int level = Progression().GetUnitLevel(UnitType::GUNNER);
    // The gold is set to exactly the current price, so a remainder of 0 shows that the price was
    // paid once and in full. The eight places climb eight levels, so the gunner needs that many
    // left below its top.
    SetGold(Price(UnitType::GUNNER));
    Frames(1);
    ASSERT_TRUE(card.UpgradeButton->IsInteractable());
    Tap(at);
    EXPECT_EQ(Progression().GetUnitLevel(UnitType::GUNNER), level + 1);
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("GUNNER", 0), level + 1);
  }
  EXPECT_EQ(refused, 0);

  struct Case {
    const char* why;
    int level;  // 0: as it is
    int goldShort;
  };
  const int top = Progression().MaxLevels().at(UnitType::GUNNER);
  // The shortfall is subtracted from the price: 1 leaves the player one gold short, and -1000000
  // gives a million more than the price, so that the level alone can be the reason for the
  // refusal.
  for (const Case& c : {Case{"one gold short", 0, 1}, Case{"at the top level, rich", top, -1000000}}) {
    SCOPED_TRACE(c.why);
    if (c.level) {
      // The level is written straight into the table, past the purchase that would normally raise
      // it, so the card is set up again to take it in.
      Progression().UnitLevels[UnitType::GUNNER] = c.level;
      card.Init();
    }
    const int level = Progression().GetUnitLevel(UnitType::GUNNER);
    SetGold(Price(UnitType::GUNNER) - c.goldShort);
    Frames(1);
    const int gold = Gold();
    EXPECT_FALSE(card.UpgradeButton->IsInteractable()) << "drawn dimmed as a whole";
    // The counter runs on through both cases, so the refusal is measured as a difference.
    const int before = refused;
    Tap(*card.UnitImage->gameObject());
    EXPECT_EQ(Progression().GetUnitLevel(UnitType::GUNNER), level);
    EXPECT_EQ(Gold(), gold);
    EXPECT_EQ(refused, before + 1) << "a soft refusal, not nothing";
  }
}

TEST_F(FirstMinutes, RetryCreditsTheFailRewardOnceAndPlaysTheSameLevelAgain) {
  UntilPlayable();
  PressPlay();
  Tap(Hud("BattlePanels/PanelSelectUnits/FighterCard"));
  GameManager& game = *GameManager::Instance;
  UIManager& ui = *UIManager::Instance;
  const int levelIndex = game.LevelManager()->CurrentLevelIndex();
  game.EndLevel(false);
  // Waits at most 60 quarter seconds, 15 seconds of game time, for the fail screen.
  for (int i = 0; i < 60 && !ui.PanelFailLevel->activeSelf(); ++i) Seconds(0.25);
  ASSERT_TRUE(ui.PanelFailLevel->activeSelf());
  // The expected reward is the number the player is shown, read from the label, so the credit is
  // checked against what the screen promised.
  const int reward = std::stoi(ui.TextCoinEarnedFail->GetText());
  const glm::vec2 retry = OnScreen(*ui.ButtonRetry);

  Tap(retry);
  EXPECT_EQ(Gold(), reward);
  // The default of -1 tells a key that was never stored from a stored 0.
  EXPECT_EQ(PlayerPrefs::GetInt("Inventory_GOLD", -1), reward) << "stored as a claim stores it";
  EXPECT_FALSE(ui.PanelFailLevel->activeSelf());
  EXPECT_TRUE(game.LevelRunning());
  EXPECT_EQ(game.LevelManager()->CurrentLevelIndex(), levelIndex);
  EXPECT_TRUE(Panels().PanelSelectUnits->activeSelf());
  EXPECT_FALSE(ui.ButtonNextLevel->activeSelf());

  // Both places that could credit the reward are tapped again; a button still reacting behind the
  // closed screen would show up as extra gold.
  Tap(retry);  // the screen is gone: the same place is the battlefield now
  Tap(OnScreen(*ui.ButtonClaimFail->gameObject()));
  EXPECT_EQ(Gold(), reward) << "credited once";
}

// Run 1 sets the switches in the settings panel; run 2 is a relaunch (a new process: haptics on) that
// plays its first level without ever opening the panel.
class SettingsFromLaunch : public FirstMinutes, public testing::WithParamInterface<bool> {
 protected:
  // The language stays the device's; the second value turns on loopback sound, so that the test
  // can measure what was played.
  SettingsFromLaunch() : FirstMinutes({std::nullopt, true}) {}
};

TEST_P(SettingsFromLaunch, StoredSoundAndVibrationHoldInTheFirstLevelAfterARestart) {
  const bool on = GetParam();
  UntilPlayable();
  // In the "on" case nothing is switched: it checks that a player who never touched the settings
  // gets sound and vibration.
  if (!on) {
    OpenSettings();
    Tap(Setting("SoundSwitch"));
    Tap(Setting("VibrationSwitch"));
    Seconds(1);
    ASSERT_EQ(PlayerPrefs::GetInt("Sound", -1), 0);
    ASSERT_EQ(PlayerPrefs::GetInt("Vibration", -1), 0);
  }
  // Restart stays in this process, where the static switch would still be off from run 1. Turning
  // it on, as a new process has it, makes the test fail unless the launch itself applies the
  // stored setting.
  Haptics::SetEnabled(true);
  Restart();
  // Fetched after Restart because the services belong to the new engine, then cleared so that
  // pulses from booting do not count.
  RecordingHapticBackend& pulses = *Runtime->Service<PlatformServices>().Recorder();
  pulses.Clear();

  UntilPlayable();
  EXPECT_FALSE(UIManager::Instance->PanelSettings->activeSelf()) << "the panel was never opened";
  PressPlay();
  Tap(Hud("BattlePanels/PanelSelectUnits/FighterCard"));
  Stroke({{-6, 0, -24}, {0, 0, -24}, {6, 0, -24}});
  // Without a drawn unit the silence expected in the "off" case would prove little, so the test
  // stops here if the stroke made none.
  ASSERT_FALSE(UnitsManager::Instance->PlayerUnits().empty());
  Seconds(1);
  const std::vector<float>& mix = Runtime->Service<AudioSystem>().Captured();
  if (on) {
    EXPECT_GE(pulses.Pulses().size(), 3u) << "play, card and drawing";
    EXPECT_GT(audiotest::PeakBetween(mix, 0, audiotest::CapturedSeconds(mix)), 1e-3f);
  } else {
    EXPECT_TRUE(pulses.Pulses().empty()) << pulses.Pulses().size() << " pulses";
    // Switched off means exactly zero in the whole capture of this run, not merely quiet; the "on"
    // case asks for a peak above 0.001.
    EXPECT_EQ(audiotest::PeakBetween(mix, 0, audiotest::CapturedSeconds(mix)), 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(StoredOnOrOff, SettingsFromLaunch, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });

TEST_F(FirstMinutes, RemindersOffLeavesNoReminderPending) {
  // Consent is stored before the restart, so the next run finds it from its launch on.
  PlayerPrefs::SetInt("NOTIFICATION_CONSENT", 1);
  PlayerPrefs::Save();
  Restart();
  UntilPlayable();
  Application::SetFocused(false);  // to the background: the reminder is scheduled
  Application::SetFocused(true);
  ASSERT_EQ(Platform::Notifications().Pending().size(), 1u);
  // The player comes back another time, before the reminder is due: it was scheduled by a run before.
  Restart();
  UntilPlayable();
  LocalNotifications& reminders = Platform::Notifications();
  // The reminder must still be there, and just once, after the relaunch; otherwise the empty list
  // expected below would say nothing about the switch.
  ASSERT_EQ(reminders.Pending().size(), 1u);

  OpenSettings();
  Tap(Setting("NotificationSwitch"));
  EXPECT_EQ(PlayerPrefs::GetInt("NOTIFICATION_CONSENT", -1), 0);
  EXPECT_TRUE(reminders.Pending().empty());
  Application::SetFocused(false);
  Application::SetFocused(true);
  EXPECT_TRUE(reminders.Pending().empty()) << "and none comes with the next trip to the background";
}

TEST_F(FirstMinutes, ALostFocusVeilsTheScreenWithPausedUntilTheFocusComesBack) {
  UntilPlayable();
  GameObject& veil = *UIManager::Instance->PanelPaused;
  EXPECT_FALSE(veil.activeInHierarchy());
  // No frame runs between the call and the check, so the veil has to come up within SetFocused
  // itself and go the same way.
  Application::SetFocused(false);
  EXPECT_TRUE(veil.activeInHierarchy());
  GameObject* text = MainScene().Find("PausedVeil/PanelPaused/PausedText");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetComponent<Text>()->GetText(), "PAUSED");
  // The canvas with the higher sorting order is drawn on top, so the veil must outrank each of the
  // other three.
  const int veilOrder = veil.GetComponentInParent<Canvas>()->SortingOrder;
  for (const char* other : {"HUD", "LoadingScreen", "BlackScreen"})
    EXPECT_GT(veilOrder, MainScene().Find(other)->GetComponent<Canvas>()->SortingOrder) << other;
  Application::SetFocused(true);
  EXPECT_FALSE(veil.activeInHierarchy());
}

class Clicks : public FirstMinutes {
 protected:
  Clicks() : FirstMinutes({std::nullopt, true}) {}
  // The first entry with the name decides. A sound without a source, or a name that is not in the
  // list, answers false.
  static bool Playing(const char* sound) {
    for (const Sound& s : AudioManager::Instance->Sounds)
      if (s.Name == sound) return s.Source && s.Source->IsPlaying();
    return false;
  }
};

TEST_F(Clicks, EveryButtonAndSwitchClicksAndOneThatCannotBeUsedRefusesSoftly) {
  UntilPlayable();
  struct Case {
    const char* what;
    const char* path;
    bool heard;  // turning the sound off is the one click not heard
  };
  // The order matters: the first row opens the panel that the next ones use, sound is on again
  // before the reminders row listens for a click, and the play button comes last because it starts
  // the level that is won below.
  const Case cases[] = {{"the settings button", "SettingsCorner/ButtonSetting", true},
                        {"vibration off", "PanelSettings/VibrationSwitch", true},
                        {"vibration on", "PanelSettings/VibrationSwitch", true},
                        {"sound off", "PanelSettings/SoundSwitch", false},
                        {"sound on", "PanelSettings/SoundSwitch", true},
                        {"reminders", "PanelSettings/NotificationSwitch", true},
                        {"closing the settings", "PanelSettings/ButtonCloseSettings", true},
                        {"the play button", "ButtonNextLevel", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Seconds(1);  // the last click is over and a knob at rest
    Tap(Hud(c.path));
    EXPECT_EQ(Playing(GameSounds::BUTTON_CLICK), c.heard);
    EXPECT_FALSE(Playing(GameSounds::BUTTON_REFUSED));
  }

  GameManager::Instance->EndLevel(true);
  for (int i = 0; i < 60 && !UIManager::Instance->PanelWinLevel->activeSelf(); ++i) Seconds(0.25);
  Tap(*UIManager::Instance->ButtonClaimWin->gameObject());
  Panels().ShowUpgradeUnitsPanel();
  // Without gold the card cannot be bought, so the tap must be refused.
  SetGold(0);
  // Lets the click of the claim button die away; if it still played, the last check would take it
  // for a click of the card.
  Seconds(1);
  Tap(*UpgradeCard(UnitType::WALL).gameObject());
  EXPECT_TRUE(Playing(GameSounds::BUTTON_REFUSED));
  EXPECT_FALSE(Playing(GameSounds::BUTTON_CLICK));
}
