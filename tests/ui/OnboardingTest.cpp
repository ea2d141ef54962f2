/*
 * Drives the onboarding flows frame by frame and checks which panels are active, the time scale
 * and what the preferences keep. The fixture builds a small overlay tree with every panel switched
 * off, and each test adds its own manager wired to that tree. Tests play the player's part by
 * setting the manager's public flags, then advance frames or seconds so that the waiting flows can
 * notice. Preferences live in a temporary folder, which lets a test reopen the store in place of
 * restarting the game.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefStore.h"
#include "engine/runtime/Time.h"
#include "game/ui/OnboardingManager.h"
#include "game/ui/UIOnboardingManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace quorvel;

namespace {

class Onboarding : public testing_support::EngineTest {
 protected:
  Onboarding() {
    Reopen();
    GameObject& overlays = GameObject::Create("Overlays", nullptr);
    ui = &overlays.AddComponent<UIOnboardingManager>();
    auto panel = [&](const char* name) {
      GameObject& g = GameObject::Create(name, &overlays.transform());
      g.SetActive(false);
      return Ref<GameObject>(&g);
    };
    ui->PanelOnboarding = panel("Panel");
    ui->PanelUnitSelectorsOnboarding = panel("Selectors");
    ui->PanelUnitUpgradeOnboarding = panel("Upgrade");
    ui->PanelEnergyOnboarding = panel("Energy");
    ui->PanelDrawUnitsOnboarding = panel("Draw");
    ui->FighterSelectorOnboardingHand = panel("FighterHand");
    GameObject& selector = GameObject::Create("FighterSelector", &overlays.transform());
    highlight = panel("Highlight");
    // The UI component is handed only the selector's transform, never this object, so a flow has
    // to reach the highlight through its parent.
    highlight->transform().SetParent(&selector.transform());
    ui->FighterSelector = &selector.transform();
  }
  // Opens a new store on the same folder, so later reads depend on what reached the disk.
  void Reopen() { Runtime->Service<PreferenceService>().Use(PrefStore::Open(folder.Path())); }
  OnboardingManager& Make() {
    auto& m = GameObject::Create("Onboarding", nullptr).AddComponent<OnboardingManager>();
    m.UiOnboardingManager = ui;
    return m;
  }
  static bool On(const Ref<GameObject>& g) { return g->activeSelf(); }

  testing_support::TempDir folder;
  UIOnboardingManager* ui;
  Ref<GameObject> highlight;
};

}  // namespace

TEST_F(Onboarding, FirstLevelFlowSlowsTheGameUntilACardThenWaitsForADrawingThenShowsEnergy) {
  OnboardingManager& m = Make();
  Frames(1);
  m.StartOnboarding();
  EXPECT_TRUE(On(ui->PanelUnitSelectorsOnboarding));
  EXPECT_TRUE(On(ui->FighterSelectorOnboardingHand));
  EXPECT_TRUE(On(highlight));
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.2f);
  Frames(30);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.2f);

  m.GunnerSelected = m.FighterSelected = true;  // any card ends the first step
  Frames(1);
  EXPECT_FALSE(On(ui->PanelUnitSelectorsOnboarding));
  EXPECT_FALSE(On(highlight));
  EXPECT_TRUE(On(ui->PanelDrawUnitsOnboarding));
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);

  m.UnitsDrawn = true;
  Frames(1);
  EXPECT_FALSE(On(ui->PanelOnboarding));
  // The checks fall about 1.9, 2.1, 4.8 and 5.2 seconds after the drawing, so the energy panel
  // must open near 2 seconds and close near 5. Changing one wait shifts all the later checks.
  Seconds(1.9);
  EXPECT_FALSE(On(ui->PanelEnergyOnboarding));
  Seconds(0.2);
  EXPECT_TRUE(On(ui->PanelEnergyOnboarding));
  Seconds(2.7);
  EXPECT_TRUE(On(ui->PanelEnergyOnboarding));
  Seconds(0.4);
  EXPECT_FALSE(On(ui->PanelEnergyOnboarding));
  EXPECT_FALSE(On(ui->PanelOnboarding));
  EXPECT_EQ(m.RunningSequenceCount(), 0);
}

TEST_F(Onboarding, AReplayOfLevelOneSkipsTheDrawingWaitOnceAUnitWasDrawn) {
  OnboardingManager& m = Make();
  Frames(1);
  m.UnitsDrawn = true;
  m.FighterSelected = true;
  m.StartOnboarding();
  EXPECT_FALSE(m.FighterSelected);  // reset at the start of every first-level flow
  // The card must be chosen again after the start, because the earlier choice was cleared;
  // UnitsDrawn is not set again.
  m.FighterSelected = true;
  Frames(2);
  EXPECT_FALSE(On(ui->PanelDrawUnitsOnboarding));
  EXPECT_FALSE(On(ui->PanelOnboarding));
}

TEST_F(Onboarding, LostAndUpgradedFlagsCountByPresenceAndSurviveARestart) {
  // The stored value is zero on purpose: the key's presence alone must count as a loss.
  PlayerPrefs::SetInt("HASLOSTONCE", 0);
  OnboardingManager& first = Make();
  EXPECT_TRUE(first.HasLostOnce());
  EXPECT_FALSE(first.UpgradeOnboardingCompleted());
  Frames(1);

  first.ShowUpgradeOnboarding();
  first.ShowUpgradeOnboarding();  // two claims: two flows wait for the same flag
  EXPECT_TRUE(On(ui->PanelUnitUpgradeOnboarding));
  Frames(5);
  // One registration has to end both waiting flows, hence the count of zero below.
  first.RegisterUpgradeCompleted();
  Frames(1);
  EXPECT_EQ(first.RunningSequenceCount(), 0);
  EXPECT_FALSE(On(ui->PanelUnitUpgradeOnboarding));

  Reopen();
  Destroy(first.gameObject());
  Frames(1);
  OnboardingManager& again = Make();
  EXPECT_TRUE(again.UpgradeOnboardingCompleted());
  Frames(1);
  again.ShowUpgradeOnboarding();
  EXPECT_FALSE(On(ui->PanelUnitUpgradeOnboarding));
  EXPECT_EQ(again.RunningSequenceCount(), 0);
}

TEST_F(Onboarding, ALostLevelIsStoredAtOnce) {
  OnboardingManager& m = Make();
  EXPECT_FALSE(m.HasLostOnce());
  m.RegisterLose();
  EXPECT_TRUE(m.HasLostOnce());
  Reopen();
  // The default of 0 makes a missing key fail this check.
  EXPECT_EQ(PlayerPrefs::GetInt("HASLOSTONCE", 0), 1);
}
