/*
 * Walks the battle's user interface through its screens by calling its methods and firing button
 * events, then checks texts, visibility, tints, gold and saved progress. The fixture builds and
 * wires the interface by hand, and GoogleTest constructs it anew for each test. A finished level
 * goes from the game manager to the result screen, and from there a claim reaches the inventory. A
 * tapped unit card sets the chosen template and the tutorial flags, while an upgrade card turns
 * gold into a unit level. Levels written straight into the progression need an Init or a gold
 * change before the cards are checked.
 */
#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "engine/platform/PublisherKit.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/levels/LevelManager.h"
#include "game/progression/InventoryManager.h"
#include "game/ui/OnboardingManager.h"
#include "game/ui/UIGameManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIUnitSelector.h"
#include "game/ui/UIUnitUpgrader.h"
#include "tests/support/BattleFixture.h"

using namespace engine;
using namespace quorvel;
using testing_support::SetField;

namespace {

// The HUD, the battle panels with one card of each kind for the gunner, and the game manager with
// its runner: enough to walk the screen cycle without an arena.
class Screens : public testing_support::BattleWithoutArena {
 protected:
  Screens() {
    std::vector<Ref<GameObject>> player;
    for (const char* kind : {"Fighter", "Gunner", "Wall"}) player.push_back(&Template(std::string("Player") + kind));
    Units->PlayerUnitTemplates = player;
    inventory = &GameObject::Create("Inventory").AddComponent<InventoryManager>();
    onboarding = &GameObject::Create("Onboarding").AddComponent<OnboardingManager>();

    GameObject& hud = GameObject::Create("HUD");
    ui = &hud.AddComponent<UIManager>();
    // Creates a named object under the HUD and hands it back as a Ref, so the same helper serves
    // fields that hold objects and those that need a component added first.
    auto child = [&](const char* name) { return Ref<GameObject>(&GameObject::Create(name, &hud.transform())); };
    ui->PanelWinLevel = child("Win");
    ui->PanelFailLevel = child("Fail");
    ui->ButtonNextLevel = child("Next");
    ui->ButtonRetry = child("Retry");
    ui->PanelLevelProgress = child("Progress");
    ui->ButtonClaimWin = &child("ClaimWin")->AddComponent<Button>();
    ui->ButtonClaimFail = &child("ClaimFail")->AddComponent<Button>();
    ui->TextCoinEarnedWin = &child("CoinWin")->AddComponent<Text>();
    ui->TextGolds = &child("Golds")->AddComponent<Text>();

    GameObject& panels = GameObject::Create("Panels");
    // The local reference `panels` hides the member of the same name, so the member has to be
    // written as this->panels throughout the constructor.
    this->panels = &panels.AddComponent<UIGameManager>();
    this->panels->PanelUpgradeUnits = &GameObject::Create("Upgrades", &panels.transform());
    // Hidden from the start, so that a test finding it active knows that something opened it.
    this->panels->PanelUpgradeUnits->SetActive(false);
    GameObject& selectorObject = GameObject::Create("GunnerCard", &panels.transform());
    selector = &selectorObject.AddComponent<UIUnitSelector>();
    selector->OfferedType = UnitType::GUNNER;
    // Unlike the upgrade card's button, this one is not assigned to a field here. The tests reach
    // it through SelectButton, which the fixture never sets.
    selectorObject.AddComponent<Button>();
    selector->EnergyText = &GameObject::Create("Cost", &selectorObject.transform()).AddComponent<Text>();
    GameObject& upgraderObject = GameObject::Create("GunnerUpgrade", &panels.transform());
    upgrader = &upgraderObject.AddComponent<UIUnitUpgrader>();
    upgrader->UpgradedType = UnitType::GUNNER;
    upgrader->UpgradeButton = &upgraderObject.AddComponent<Button>();
    upgrader->UpgradePriceText = &GameObject::Create("Price", &upgraderObject.transform()).AddComponent<Text>();
    upgrader->LevelText = &GameObject::Create("Level", &upgraderObject.transform()).AddComponent<Text>();
    // Four steps, one more than the highest count the tests expect, so a full count of 3 still
    // leaves one step unlit.
    for (int i = 0; i < 4; ++i)
      upgrader->TierSteps.push_back(&GameObject::Create("Step", &upgraderObject.transform()).AddComponent<Image>());
    this->panels->UnitSelectors = {selector};
    this->panels->UnitUpgraders = {upgrader};

    runner = &GameObject::Create("Runner").AddComponent<LevelManager>();
    game = &GameObject::Create("Game").AddComponent<GameManager>();
    SetField(*game, "LevelManager", Ref<LevelManager>(runner));
    // These frames run before each test body, so the tests start with objects that have already
    // been updated.
    Frames(2);
  }
  int Gold() const { return inventory->GetResourceAmmount(ResourceType::GOLD); }
  // Counts steps by exact colour against the upgrader's own CompletedStepColor, so a change of
  // that colour needs no change here. It would miscount if unfinished steps had the same tint.
  int CompletedSteps() const {
    int n = 0;
    for (const auto& step : upgrader->TierSteps) n += step->Tint == upgrader->CompletedStepColor ? 1 : 0;
    return n;
  }

  // Plain pointers to components on objects made by GameObject::Create. The constructor sets each
  // one, and the fixture never deletes them.
  InventoryManager* inventory;
  OnboardingManager* onboarding;
  UIManager* ui;
  UIGameManager* panels;
  UIUnitSelector* selector;
  UIUnitUpgrader* upgrader;
  LevelManager* runner;
  GameManager* game;
};

}  // namespace

TEST_F(Screens, AWinShowsTheWonLevelsGoldThenAdvancesAndTheClaimCreditsItOnce) {
  ui->StartPlayLevel();
  EXPECT_TRUE(ui->PanelLevelProgress->activeSelf());
  game->EndLevel(true);
  // Leaves game time for the result screen to open, since EndLevel alone is not expected to show
  // it at once.
  Seconds(4);
  EXPECT_TRUE(ui->PanelWinLevel->activeSelf());
  EXPECT_FALSE(ui->PanelLevelProgress->activeSelf()) << "the result screen takes the progress bar away";
  EXPECT_EQ(ui->TextCoinEarnedWin->GetText(), "50");
  // The default of 0 differs from the expected 2, so a level that was never saved fails the check.
  EXPECT_EQ(PlayerPrefs::GetInt("LEVEL", 0), 2);  // advanced after the screen read its reward
  ui->WinLevelDisplay();                          // opened twice: one listener all the same
  ui->ButtonClaimWin->OnClick.Invoke();
  // Gold starts at 0. Crediting both openings would give 50 + 100 = 150, and crediting the second
  // one twice would give 200.
  EXPECT_EQ(Gold(), 100);  // the second opening read level 2's reward, and only it is credited
  EXPECT_FALSE(ui->PanelWinLevel->activeSelf());
  EXPECT_TRUE(ui->ButtonNextLevel->activeSelf());
}

TEST_F(Screens, ALossKeepsTheLevelAndAClaimWithoutGoldOpensNoUpgradeTutorial) {
  game->EndLevel(false);
  Seconds(4);
  EXPECT_TRUE(ui->PanelFailLevel->activeSelf());
  EXPECT_TRUE(ui->ButtonRetry->activeSelf());
  EXPECT_TRUE(onboarding->HasLostOnce());
  EXPECT_EQ(PlayerPrefs::GetInt("LEVEL", 1), 1);
  // The handler is called directly from here on, so the test picks the amount itself: first 0,
  // then 10, with the loss already recorded both times.
  ui->ButtonClaimFail->OnClick.RemoveAllListeners();
  ui->OnButtonClaimClick(false, 0);
  EXPECT_FALSE(panels->PanelUpgradeUnits->activeSelf());
  ui->OnButtonClaimClick(false, 10);
  EXPECT_TRUE(panels->PanelUpgradeUnits->activeSelf());
}

TEST_F(Screens, TheGunnerCardChoosesTheGunnerAndEndsTheTutorialsFirstStep) {
  panels->Init();
  // With no level given, GetUnitStats uses the unit's current level, the same one the card has to
  // show.
  EXPECT_EQ(selector->EnergyText->GetText(), std::to_string(Progression->GetUnitStats(UnitType::GUNNER)->EnergyCost));
  selector->SelectButton->OnClick.Invoke();
  ASSERT_NE(Units->SelectedTemplate.Get(), nullptr);
  EXPECT_EQ(Units->SelectedTemplate->GetComponent<Unit>()->unitType(), UnitType::GUNNER);
  // The gunner's card sets this flag too, although no fighter card was tapped.
  EXPECT_TRUE(onboarding->FighterSelected);
  EXPECT_TRUE(onboarding->GunnerSelected);
}

TEST_F(Screens, CardsShowTheCurrentCostAndTierAndOnlyTheChosenOneIsFramed) {
  // A fighter card beside the gunner's, each with a frame for the chosen type and a glow.
  GameObject& fighterObject = GameObject::Create("FighterCard", &panels->transform());
  UIUnitSelector& fighterCard = fighterObject.AddComponent<UIUnitSelector>();
  fighterCard.OfferedType = UnitType::FIGHTER;
  fighterObject.AddComponent<Button>();
  fighterCard.EnergyText = &GameObject::Create("Cost", &fighterObject.transform()).AddComponent<Text>();
  for (UIUnitSelector* card : {&fighterCard, selector}) {
    card->SelectedFrame = &GameObject::Create("Frame", &card->transform());
    card->Look.GlowImage = &GameObject::Create("Glow", &card->transform()).AddComponent<Image>();
  }
  // Replaces the fixture's list, which holds the gunner's card alone, so that panels->Init()
  // reaches both cards.
  panels->UnitSelectors = {&fighterCard, selector};
  Frames(1);
  Progression->UnitLevels[UnitType::FIGHTER] = 5;  // tier 1, and a cost of its own
  panels->Init();
  EXPECT_EQ(fighterCard.EnergyText->GetText(),
            std::to_string(Progression->GetUnitStats(UnitType::FIGHTER, 5)->EnergyCost));
  // Level 5 lies in tier 1 and the untouched gunner in tier 0, so each card must look up its own
  // type's tier.
  EXPECT_EQ(fighterCard.Look.GlowImage->Tint, UnitsProgressionManager::TiersGlowColors[1]);
  EXPECT_EQ(selector->Look.GlowImage->Tint, UnitsProgressionManager::TiersGlowColors[0]);
  EXPECT_FALSE(fighterCard.SelectedFrame->activeSelf());
  EXPECT_FALSE(selector->SelectedFrame->activeSelf());
  // Tapping a card frames it, and only it; tapping the other moves the frame.
  selector->SelectButton->OnClick.Invoke();
  // Both frames are checked after each tap, because a card that changed only its own frame would
  // leave two cards framed.
  EXPECT_TRUE(selector->SelectedFrame->activeSelf());
  EXPECT_FALSE(fighterCard.SelectedFrame->activeSelf());
  fighterCard.SelectButton->OnClick.Invoke();
  EXPECT_TRUE(fighterCard.SelectedFrame->activeSelf());
  EXPECT_FALSE(selector->SelectedFrame->activeSelf());
}

TEST_F(Screens, UpgradeCardsBuyWithExactGoldAndShowMaxAtTheTop) {
  // Read before buying: afterwards the same call would return the price of level 2.
  const int price = Progression->GetUnitStats(UnitType::GUNNER)->UpgradePrice;
  // One coin short tests the boundary: the button must stay disabled at price - 1 and become
  // enabled at exactly price.
  inventory->GainResource(price - 1, ResourceType::GOLD);
  EXPECT_FALSE(upgrader->UpgradeButton->IsInteractable());
  inventory->GainResource(1, ResourceType::GOLD);  // refreshes every card
  EXPECT_TRUE(upgrader->UpgradeButton->IsInteractable());
  EXPECT_EQ(upgrader->UpgradePriceText->GetText(), UIManager::FormatGoldString(price, 1000, "K"));
  upgrader->UpgradeButton->OnClick.Invoke();
  EXPECT_EQ(Gold(), 0);
  EXPECT_EQ(Progression->GetUnitLevel(UnitType::GUNNER), 2);
  EXPECT_EQ(upgrader->LevelText->GetText(), "LEVEL 2");
  EXPECT_TRUE(onboarding->UpgradeOnboardingCompleted());
  // An ASSERT rather than an EXPECT, because calling back() on an empty list is undefined.
  ASSERT_FALSE(Platform::Publisher().Reports().empty());
  EXPECT_EQ(Platform::Publisher().Reports().back().Event, AnalyticsEvent::Design);
  EXPECT_EQ(Platform::Publisher().Reports().back().Name, "upgrade_GUNNER_2") << "named after the level bought";

  // Every price in its short form: thousands as K.
  bool shortened = false;
  // Stops at 14, because level 15 is the top and shows MAX instead of a price.
  for (int level = 1; level < 15; ++level) {
    Progression->UnitLevels[UnitType::GUNNER] = level;
    upgrader->Init();
    const int levelPrice = Progression->GetUnitStats(UnitType::GUNNER)->UpgradePrice;
    EXPECT_EQ(upgrader->UpgradePriceText->GetText(), UIManager::FormatGoldString(levelPrice, 1000, "K")) << level;
    shortened = shortened || upgrader->UpgradePriceText->GetText() != std::to_string(levelPrice);
  }
  EXPECT_TRUE(shortened) << "some upgrade costs a thousand or more";

  struct Case {
    int level, steps;
  };
  // The lit steps equal level % 4 here: 3 gives 3, 4 starts a new tier with 0, and 7 gives 3
  // again.
  for (Case c : {Case{3, 3}, Case{4, 0}, Case{7, 3}}) {
    Progression->UnitLevels[UnitType::GUNNER] = c.level;
    upgrader->Init();
    EXPECT_EQ(CompletedSteps(), c.steps) << c.level;
  }
  Progression->UnitLevels[UnitType::GUNNER] = 15;
  // The gain refreshes the card without a call to Init, and so much gold rules out a lack of money
  // as the reason for the disabled button.
  inventory->GainResource(1000000, ResourceType::GOLD);
  EXPECT_EQ(upgrader->UpgradePriceText->GetText(), "MAX");
  EXPECT_FALSE(upgrader->UpgradeButton->IsInteractable());
}
