#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/levels/LevelManager.h"
#include "game/ui/OnboardingManager.h"
#include "tests/units/BattleFixture.h"

using namespace engine;
using namespace quorvel;
using unittest::SetField;

namespace {

// The computer's side of a battle: a runner with the real spawn patterns, spawning on a ground of
// 30 x 90 at the computer's line z = 30.
class LevelRunner : public unittest::Battle {
 protected:
  LevelRunner() {
    Ground();
    std::vector<Ref<GameObject>> enemy;
    for (const char* kind : {"Fighter", "Gunner", "Wall"}) enemy.push_back(&Template(std::string("Enemy") + kind));
    std::vector<Ref<GameObject>> player;
    for (const char* kind : {"Fighter", "Gunner", "Wall"}) player.push_back(&Template(std::string("Player") + kind));
    units->ENEMY_UNIT_TEMPLATES = enemy;
    units->PLAYER_UNIT_TEMPLATES = player;
    GameObject& spawn = GameObject::Create("AISpawn");
    spawn.transform().SetPosition({0, 0, 30});
    GameObject& runnerObject = GameObject::Create("Runner");
    runnerObject.SetActive(false);
    runner = &runnerObject.AddComponent<LevelManager>();
    runner->AISpawn = &spawn.transform();
    SetField(*runner, "DelayBetweenUnitSpawns", 0.5f);
    runnerObject.SetActive(true);
    game = &GameObject::Create("Game").AddComponent<GameManager>();
    SetField(*game, "LevelManager", Ref<LevelManager>(runner));
  }
  size_t AI() const { return units->AIUnits().size(); }

  LevelManager* runner = nullptr;
  GameManager* game = nullptr;
};

}  // namespace

TEST_F(LevelRunner, PatternsOfEverySizeAreLoadedAndPointsStandOnTheComputerLine) {
  for (int n = 2; n <= 7; ++n) {
    ASSERT_FALSE(runner->UnitPatterns[n].empty()) << n;
    const std::vector<glm::vec3> points = runner->DrawSpawnPoints(n);
    ASSERT_EQ(points.size(), static_cast<size_t>(n));
    for (glm::vec3 p : points) {
      EXPECT_FLOAT_EQ(p.z, 30.0f);
      EXPECT_LE(std::abs(p.x), 15.0f);
    }
  }
  EXPECT_TRUE(runner->DrawSpawnPoints(9).empty());  // no pattern: no bunch
}

TEST_F(LevelRunner, LevelOneStartsTheTutorialThenSpawnsItsFirstBunchAfterTwoSeconds) {
  auto& onboarding = GameObject::Create("Onboarding").AddComponent<OnboardingManager>();
  Frames(1);
  runner->PlayLevel();
  EXPECT_EQ(onboarding.RunningSequenceCount(), 1);
  Time::SetTimeScale(1.0f);  // the tutorial slows the game; these steps count game seconds
  Seconds(1.9);
  EXPECT_EQ(AI(), 0u);
  Seconds(0.2);
  EXPECT_EQ(AI(), 1u);
  Seconds(0.5);
  EXPECT_EQ(AI(), 2u);
  // After the bunch and its pause, the next waits for the player to hold the bomb.
  Seconds(10);
  EXPECT_EQ(AI(), 2u);
  for (const auto& unit : units->AIUnits()) EXPECT_EQ(unit->unitType(), UnitType::FIGHTER);
}

TEST_F(LevelRunner, ThePlayerHoldingTheBombBringsTheNextBunch) {
  PlayerPrefs::SetInt("LEVEL", 2);
  runner->Awake();  // reads the stored level as at creation
  ASSERT_EQ(runner->CurrentLevelIndex(), 2);
  Frames(1);
  runner->PlayLevel();
  Seconds(3.0);
  EXPECT_EQ(AI(), 2u);
  Unit& defender = Player("Fighter", bomb->transform().Position());
  bomb->TriggerIn(&defender);
  Seconds(9);
  EXPECT_GE(AI(), 3u);
  for (const auto& unit : units->AIUnits()) EXPECT_EQ(unit->unitType(), UnitType::GUNNER);
}

TEST_F(LevelRunner, FromLevelFourTheComputerIsToppedUpWhenTwoOrFewerAreLeft) {
  PlayerPrefs::SetInt("LEVEL", 4);
  runner->Awake();
  Frames(1);
  runner->PlayLevel();
  Seconds(2.1);
  runner->StopAllSequences();  // leave the table's bunches; start the refill loop alone below
  for (const auto& unit : std::vector<Ref<Unit>>(units->AIUnits())) units->RemoveUnit(unit.Get());
  Frames(1);
  ASSERT_EQ(AI(), 0u);
  // The refill: a bunch of 2 or 3 fighters whenever a check finds 2 or fewer.
  runner->PlayLevel();
  Unit& defender = Player("Fighter", bomb->transform().Position());
  bomb->TriggerIn(&defender);
  Seconds(120);
  EXPECT_GE(AI(), 3u);
  game->EndLevel(false);
  EXPECT_EQ(runner->RunningSequenceCount(), 0);
}

TEST_F(LevelRunner, AWinStoresTheNextLevelAtOnceAndLevelElevenPlaysRowTen) {
  PlayerPrefs::SetInt("LEVEL", 10);
  runner->Awake();
  runner->CompleteLevel();
  EXPECT_EQ(runner->CurrentLevelIndex(), 11);
  EXPECT_EQ(PlayerPrefs::GetInt("LEVEL", 0), 11);
  EXPECT_EQ(runner->GetCurrentLevel().index(), 10);
  EXPECT_EQ(runner->GetCurrentLevel().winGold(), 4000);
}
