// Values read back from a preference file that the game did not write as they stand (a damaged or
// edited file): each is brought into its range as it is read, said once in the log, and never
// overflows afterwards.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefStore.h"
#include "engine/runtime/Engine.h"
#include "game/core/GameBoot.h"
#include "game/core/GameManager.h"
#include "game/levels/LevelManager.h"
#include "game/progression/InventoryManager.h"
#include "game/progression/UnitsProgressionManager.h"
#include "game/ui/LevelDisplayUpdater.h"
#include "game/ui/UIManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace quorvel;

namespace {

// The real game booted headless over a preference file holding `stored`; `log` gets what it said.
class StoredValues : public ::testing::Test {
 protected:
  void Boot(const std::map<std::string, int>& stored) {
    {
      std::unique_ptr<PrefStore> store = PrefStore::Open(data.Path());
      for (const auto& [key, value] : stored) store->SetInt(key, value);
      store->Save();
    }
    game = std::make_unique<Engine>(EngineOptions{});
    testing::internal::CaptureStderr();
    BootOptions options;
    options.DataFolder = data.Path();
    BootGame(options);
    for (int i = 0; i < 3; ++i) game->Step(testing_support::FRAME);
    log = testing::internal::GetCapturedStderr();
  }
  ~StoredValues() override { game.reset(); }

  testing_support::TempDir data;
  std::unique_ptr<Engine> game;
  std::string log;
};

}  // namespace

TEST_F(StoredValues, EachIsReadIntoItsRangeWithANoteInTheLog) {
  Boot({{"LEVEL", INT_MAX},
        {"Inventory_GOLD", -500},
        {"Inventory_GEMS", INT_MAX},
        {"FIGHTER", 0},
        {"GUNNER", 99},
        {"WALL", -3}});
  LevelManager& runner = *GameManager::Instance->LevelManager();
  EXPECT_EQ(runner.CurrentLevelIndex(), LevelManager::MaxLevelIndex);
  EXPECT_EQ(InventoryManager::Instance->GetResourceAmmount(ResourceType::GOLD), 0);
  EXPECT_EQ(InventoryManager::Instance->GetResourceAmmount(ResourceType::GEMS), INT_MAX) << "in range: kept";
  const UnitsProgressionManager& progression = *UnitsProgressionManager::Instance;
  EXPECT_EQ(progression.GetUnitLevel(UnitType::FIGHTER), 1);
  EXPECT_EQ(progression.GetUnitLevel(UnitType::GUNNER), 15);
  EXPECT_EQ(progression.GetUnitLevel(UnitType::WALL), 1);
  for (const char* note :
       {"key \"LEVEL\": holds 2147483647, outside 1..999999; read as 999999",
        "key \"Inventory_GOLD\": holds -500, outside 0..2147483647; read as 0",
        "key \"FIGHTER\": holds 0, outside 1..15; read as 1", "key \"GUNNER\": holds 99, outside 1..15; read as 15"})
    EXPECT_NE(log.find(note), std::string::npos) << note << "\nin:\n" << log;
  EXPECT_EQ(log.find("LEVEL", log.find("LEVEL") + 1), std::string::npos) << "said once, however often it is read";

  // A win at the top replays the top level: nothing counts past what an int holds.
  runner.CompleteLevel();
  EXPECT_EQ(runner.CurrentLevelIndex(), LevelManager::MaxLevelIndex);
  EXPECT_EQ(PlayerPrefs::GetInt("LEVEL", 0), LevelManager::MaxLevelIndex);
  EXPECT_EQ(runner.GetCurrentLevel().index(), LevelManager::Levels().back().index());
}

TEST_F(StoredValues, ALevelOfZeroOrBelowPlaysTheFirstLevel) {
  for (int stored : {0, -7, INT_MIN}) {
    SCOPED_TRACE(stored);
    Boot({{"LEVEL", stored}});
    EXPECT_EQ(GameManager::Instance->LevelManager()->CurrentLevelIndex(), 1);
    UIManager::Instance->UpdateLevelText();
    EXPECT_EQ(UIManager::Instance->LevelTextUpdater->CurrentLevelText->GetText(), "LEVEL 1");
    game.reset();
  }
}
