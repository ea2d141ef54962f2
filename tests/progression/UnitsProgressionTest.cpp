/*
 * Checks the levels, tiers and per-level records that UnitsProgressionManager serves for each unit
 * type, and how bad or absent records are reported. The fixture registers the game types and opens
 * a preference store in a temporary folder; a test then creates the manager and queries it without
 * stepping a frame. Levels go out to the store and come back through a second manager, while
 * records are read as JSON through an AssetDatabase. The last tests point a database at a
 * temporary folder, so that broken content can be tried without touching the game's own.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefStore.h"
#include "game/core/GameRegistration.h"
#include "game/levels/LevelManager.h"
#include "game/progression/GAEvents.h"
#include "game/progression/UnitsProgressionManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace quorvel;

namespace {

class UnitsProgression : public testing_support::EngineTest {
 protected:
  UnitsProgression() {
    RegisterGameTypes();
    UseDatabase();
  }
  // Called again within a test, this opens the same folder anew, which stands for a restart.
  void UseDatabase() { Runtime->Service<PreferenceService>().Use(PrefStore::Open(folder.Path())); }
  // Callers use the result at once, so levels and records must be ready when AddComponent returns;
  // a record that cannot be found therefore throws out of this call.
  UnitsProgressionManager& Manager() {
    auto& m = GameObject::Create("Progression", nullptr).AddComponent<UnitsProgressionManager>();
    return m;
  }
  testing_support::TempDir folder;
};

}  // namespace

TEST_F(UnitsProgression, FirstStartIsLevelOneTierZeroStepOneWithTheRecordNamedOne) {
  UnitsProgressionManager& m = Manager();
  for (UnitType t : {UnitType::FIGHTER, UnitType::GUNNER, UnitType::WALL}) {
    EXPECT_EQ(m.GetUnitLevel(t), 1);
    EXPECT_EQ(m.GetUnitTier(t), 0);
    // The step is the remainder of level over four, so level 1 gives 1 / 4 = tier 0 and 1 % 4 =
    // step 1.
    EXPECT_EQ(m.GetUnitCurrentTierStep(t), 1);
    ASSERT_NE(m.GetUnitStats(t), nullptr);
    EXPECT_EQ(m.GetUnitStats(t)->Name, "1");
  }
  EXPECT_EQ(m.GetUnitStats(UnitType::FIGHTER)->Path, "Resources/Units/Fighter/Levels/1.json");
  // A type without records, or a level past the last one, answers null instead of throwing, so
  // callers have to check the pointer.
  EXPECT_EQ(m.GetUnitStats(UnitType::HEALER, 1), nullptr);
  EXPECT_EQ(m.GetUnitStats(UnitType::FIGHTER, 16), nullptr);
  EXPECT_EQ(m.MaxLevels().at(UnitType::WALL), 15);
  EXPECT_EQ(m.MaxLevels().count(UnitType::HEALER), 0u);
}

TEST_F(UnitsProgression, TiersAndStepsFollowTheLevelOverFour) {
  UnitsProgressionManager& m = Manager();
  // Indexed by level; entry 0 is only there to keep the indices aligned, as levels start at 1.
  const int tiers[16] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
  for (int level = 1; level <= 15; ++level) {
    // Sets the level in the manager's map directly, which shows that tier, step and stats are
    // worked out from the current level on each call.
    m.UnitLevels[UnitType::GUNNER] = level;
    EXPECT_EQ(m.GetUnitTier(UnitType::GUNNER), tiers[level]) << level;
    EXPECT_EQ(m.GetUnitCurrentTierStep(UnitType::GUNNER), level % 4) << level;
    EXPECT_EQ(m.GetUnitStats(UnitType::GUNNER)->Name, std::to_string(level));
  }
}

TEST_F(UnitsProgression, LevelUpIsStoredAtOnceAndSurvivesARestart) {
  UnitsProgressionManager& m = Manager();
  // Three steps up from level 1 reach level 4, the first of tier 1, where the step wraps round to
  // 0.
  for (int i = 0; i < 3; ++i) m.LevelUpUnit(UnitType::GUNNER);
  EXPECT_EQ(m.GetUnitLevel(UnitType::GUNNER), 4);
  EXPECT_EQ(m.GetUnitTier(UnitType::GUNNER), 1);
  EXPECT_EQ(m.GetUnitCurrentTierStep(UnitType::GUNNER), 0);
  UseDatabase();  // reopen the file, as a restart does
  // The key is the bare name of the type. A lost write would come back as the fallback 1, not 4.
  EXPECT_EQ(PlayerPrefs::GetInt("GUNNER", 1), 4);
  Destroy(m.gameObject());
  Frames(1);
  // This manager is a new object on the reopened store, so its level 4 comes from what was saved.
  EXPECT_EQ(Manager().GetUnitLevel(UnitType::GUNNER), 4);
}

TEST_F(UnitsProgression, EveryLevelTheTableUsesHasARecordAndRecordsGrowWithTheLevel) {
  UnitsProgressionManager& m = Manager();
  for (UnitType t : {UnitType::FIGHTER, UnitType::GUNNER, UnitType::WALL}) {
    // Starts at 2 because each record is compared with the one a level below.
    for (int level = 2; level <= 15; ++level) {
      const UnitLevel* now = m.GetUnitStats(t, level);
      const UnitLevel* before = m.GetUnitStats(t, level - 1);
      ASSERT_TRUE(now && before) << level;
      EXPECT_GT(now->Health, before->Health) << level;
      // Damage may stay level from one record to the next, but health must strictly rise.
      EXPECT_GE(now->AttackDamage, before->AttackDamage) << level;
      // The top level's price is left out of the comparison, since there is no level 16 to buy.
      if (level < 15) {
        EXPECT_GT(now->UpgradePrice, before->UpgradePrice) << level;
      }
    }
  }
  // A level of the game may name only unit types and levels that have a record, so a new entry in
  // its table needs a matching file.
  for (const LevelManager::Level& level : LevelManager::Levels())
    for (const auto& [type, unitLevel] : level.unitLevels()) EXPECT_NE(m.GetUnitStats(type, unitLevel), nullptr);
}

TEST_F(UnitsProgression, IncompleteOrNegativeRecordsAreRefusedNamingTheField) {
  struct Case {
    const char* text;
    const char* field;
    const char* reason;
  };
  // Each record is wrong in one field only, so the field named in the error can be pinned down
  // exactly.
  const Case cases[] = {
      {R"({"type":"UnitLevel","MovementSpeed":3,"Health":10,"AttackDamage":2,"AttackRange":2,"AttackDelay":1,
           "DetectionRange":9,"EnergyCost":10,"EnergyIncome":2})",
       "UpgradePrice", "missing"},
      {R"({"type":"UnitLevel","MovementSpeed":3,"Health":-10,"AttackDamage":2,"AttackRange":2,"AttackDelay":1,
           "DetectionRange":9,"EnergyCost":10,"EnergyIncome":2,"UpgradePrice":5})",
       "Health", "negative"},
      {R"({"type":"UnitLevel","MovementSpeed":-1,"Health":10,"AttackDamage":2,"AttackRange":2,"AttackDelay":1,
           "DetectionRange":9,"EnergyCost":10,"EnergyIncome":2,"UpgradePrice":5})",
       "MovementSpeed", "at least 0"},
  };
  testing_support::TempDir assets;
  // A database of its own leaves the one the runtime uses, and its root, as they were.
  AssetDatabase database;
  database.SetRoot(assets.Path());
  int i = 0;
  for (const Case& c : cases) {
    const std::string path = "Bad" + std::to_string(i++) + ".json";
    testing_support::WriteFile(assets / path, c.text);
    try {
      database.Load<UnitLevel>(path);
      ADD_FAILURE() << "accepted " << path;
    } catch (const ContentError& e) {
      EXPECT_EQ(e.File, path);
      EXPECT_EQ(e.Field, c.field);
      // Only a fragment is matched, so the wording around it may change.
      EXPECT_NE(e.Reason.find(c.reason), std::string::npos) << e.Reason;
    }
  }
}

TEST(GAEvents, UpgradeEventNamesTypeAndLevel) {
  EXPECT_EQ(GAEvents::UpgradeUnit("WALL", 5), "upgrade_WALL_5");
  EXPECT_EQ(GAEvents::UpgradeUnit("FIGHTER", 12), "upgrade_FIGHTER_12");
}

TEST_F(UnitsProgression, AMissingRecordIsNamedAtStart) {
  // The game's own records, but for one level of one type.
  testing_support::TempDir assets;
  for (const char* type : {"Fighter", "Gunner", "Wall"}) {
    const std::string folder = std::string("Resources/Units/") + type + "/Levels";
    // The parent folders must exist first, because copying a directory creates at most its last
    // level; the copy then takes the files directly inside.
    std::filesystem::create_directories(assets / folder);
    std::filesystem::copy(Runtime->Service<AssetDatabase>().Resolve(folder), assets / folder);
  }
  std::filesystem::remove(assets / "Resources/Units/Gunner/Levels/7.json");
  // The root moves only after the copying, as Resolve has to find the game's own folders under the
  // old one.
  Runtime->Service<AssetDatabase>().SetRoot(assets.Path());
  try {
    Manager();
    ADD_FAILURE() << "started without the gunner's seventh level";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.File, "Resources/Units/Gunner/Levels/7.json");
    // The reason must also give the type and the full range of levels it needs, not just the
    // absent file.
    EXPECT_NE(e.Reason.find("GUNNER from 1 to 15"), std::string::npos) << e.Reason;
  }
}
