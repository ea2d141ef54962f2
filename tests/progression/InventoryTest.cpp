/*
 * Checks the amounts InventoryManager keeps in the preference store and the short gold text
 * UIManager shows. The fixture opens a store in a temporary folder and builds a HUD with a gold
 * text before a test makes its inventory. A test then steps one frame so the inventory loads,
 * changes amounts, and compares memory, stored keys and the counter. The GoldText test calls the
 * formatter directly and needs no engine.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefStore.h"
#include "engine/runtime/Input.h"
#include "engine/ui/Text.h"
#include "game/progression/InventoryManager.h"
#include "game/ui/UIManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace quorvel;

namespace {

class Inventory : public testing_support::EngineTest {
 protected:
  Inventory() {
    Reopen();
    GameObject& hud = GameObject::Create("HUD", nullptr);
    ui = &hud.AddComponent<UIManager>();
    ui->TextGolds = &GameObject::Create("Golds", &hud.transform()).AddComponent<Text>();
    // A placeholder the game would not show, so reading "0" later proves that the inventory wrote
    // the counter.
    ui->TextGolds->SetText("?");
  }
  // Puts a store newly opened on the same folder in place of the current one, so later reads
  // depend on what was saved there.
  void Reopen() { Runtime->Service<PreferenceService>().Use(PrefStore::Open(folder.Path())); }
  InventoryManager& Make() { return GameObject::Create("Inventory", nullptr).AddComponent<InventoryManager>(); }

  testing_support::TempDir folder;
  UIManager* ui;
};

}  // namespace

TEST_F(Inventory, FirstStartHoldsNothingAndTheCounterShowsZero) {
  InventoryManager& inventory = Make();
  Frames(1);
  for (ResourceType t : {ResourceType::GOLD, ResourceType::GEMS, ResourceType::ENERGY})
    EXPECT_EQ(inventory.GetResourceAmmount(t), 0);
  EXPECT_EQ(ui->TextGolds->GetText(), "0");
  EXPECT_EQ(inventory.GetResourcePPrefKey(ResourceType::GEMS), "Inventory_GEMS");
}

TEST_F(Inventory, GainsSaturateConsumptionStopsAtZeroAndEveryChangeIsStoredAtOnce) {
  InventoryManager& inventory = Make();
  Frames(1);
  inventory.GainResource(300, ResourceType::GOLD);
  inventory.ConsumeResource(500, ResourceType::GOLD);
  EXPECT_EQ(inventory.GetResourceAmmount(ResourceType::GOLD), 0);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(PlayerPrefs::GetInt("Inventory_GOLD", -1), 0);

  inventory.GainResource(INT_MAX - 10, ResourceType::GEMS);
  // The plain sum would be INT_MAX + 1, which overflows a signed int; the amount has to stop at
  // INT_MAX.
  inventory.GainResource(11, ResourceType::GEMS);
  EXPECT_EQ(inventory.GetResourceAmmount(ResourceType::GEMS), INT_MAX);
  inventory.GainResource(INT_MAX, ResourceType::GEMS);
  EXPECT_EQ(inventory.GetResourceAmmount(ResourceType::GEMS), INT_MAX);

  inventory.GainResource(12345, ResourceType::GOLD);
  EXPECT_EQ(ui->TextGolds->GetText(), "12.3K");
  Reopen();  // a restart reads what the last change wrote
  // The same object still holds its amounts in memory, so it must load again for the checks below
  // to say anything about the store.
  inventory.InitializeInventory();
  EXPECT_EQ(inventory.GetResourceAmmount(ResourceType::GOLD), 12345);
  EXPECT_EQ(inventory.GetResourceAmmount(ResourceType::GEMS), INT_MAX);
}

TEST_F(Inventory, BeforeLoadingConsumptionDoesNothingAndNothingIsAffordable) {
  InventoryManager& inventory = Make();  // its first frame has not come yet
  PlayerPrefs::SetInt("Inventory_GOLD", 40);
  // Neither 30 nor 0 may reach the store: an amount not loaded yet must not overwrite the saved
  // 40.
  inventory.ConsumeResource(10, ResourceType::GOLD);
  EXPECT_EQ(PlayerPrefs::GetInt("Inventory_GOLD", -1), 40);
  // Even a price of 0 is refused until the amounts are loaded; the last check of this test shows
  // it accepted with 0 gold afterwards.
  EXPECT_FALSE(inventory.CanAfford(0, ResourceType::GOLD));
  Frames(1);
  EXPECT_TRUE(inventory.CanAfford(40, ResourceType::GOLD));
  EXPECT_FALSE(inventory.CanAfford(41, ResourceType::GOLD));
  inventory.ConsumeResource(40, ResourceType::GOLD);
  EXPECT_TRUE(inventory.CanAfford(0, ResourceType::GOLD));
}

TEST_F(Inventory, TheGKeyAddsFiveThousandGold) {
  InventoryManager& inventory = Make();
  Frames(1);
  Runtime->GetInput().QueueKey(Key::G, true);
  Frames(1);
  EXPECT_EQ(inventory.GetResourceAmmount(ResourceType::GOLD), 5000);
  EXPECT_EQ(ui->TextGolds->GetText(), "5000");
}

TEST(GoldText, ShortFormsCutTheTenth) {
  struct Case {
    int gold;
    const char* text;
  };
  // Digits past the tenth are dropped, not rounded: 10050 is 10.05 thousand and gives "10K", and
  // 999999 stays "999.9K" instead of turning into "1000K".
  for (Case c : {Case{0, "0"}, Case{9999, "9999"}, Case{10000, "10K"}, Case{10050, "10K"}, Case{15500, "15.5K"},
                 Case{999999, "999.9K"}, Case{1000000, "1M"}, Case{2750000, "2.7M"}})
    EXPECT_EQ(UIManager::FormatGoldString(c.gold), c.text) << c.gold;
  // With the limit passed in, 1000 itself stays in full and 1001 is the first to be shortened,
  // whereas 10000 is already short in the default form above.
  for (Case c : {Case{1000, "1000"}, Case{1001, "1K"}, Case{1500, "1.5K"}, Case{1750, "1.7K"}})
    EXPECT_EQ(UIManager::FormatGoldString(c.gold, 1000, "K"), c.text) << c.gold;
}
