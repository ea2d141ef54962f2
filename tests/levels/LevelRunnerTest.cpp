#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "engine/platform/PublisherKit.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Time.h"
#include "game/core/GameManager.h"
#include "game/levels/LevelManager.h"
#include "game/ui/OnboardingManager.h"
#include "tests/support/BattleFixture.h"
#include "tests/support/TestUnit.h"

using namespace engine;
using namespace quorvel;
using testing_support::SetField;

namespace {

// The computer's side of a battle: a runner with the real spawn patterns, spawning on a ground of
// 30 x 90 at the computer's line z = 30.
class LevelRunner : public testing_support::BattleWithoutArena {
 protected:
  LevelRunner() {
    Ground();
    std::vector<Ref<GameObject>> enemy;
    for (const char* kind : {"Fighter", "Gunner", "Wall"}) enemy.push_back(&Template(std::string("Enemy") + kind));
    std::vector<Ref<GameObject>> player;
    for (const char* kind : {"Fighter", "Gunner", "Wall"}) player.push_back(&Template(std::string("Player") + kind));
    Units->EnemyUnitTemplates = enemy;
    Units->PlayerUnitTemplates = player;
    GameObject& spawn = GameObject::Create("AISpawn");
    spawn.transform().SetPosition({0, 0, 30});
    GameObject& runnerObject = GameObject::Create("Runner");
    runnerObject.SetActive(false);
    runner = &runnerObject.AddComponent<LevelManager>();
    runner->AISpawn = &spawn.transform();
    SetField(*runner, "DelayBetweenUnitSpawns", SPAWN_DELAY);
    runnerObject.SetActive(true);
    game = &GameObject::Create("Game").AddComponent<GameManager>();
    SetField(*game, "LevelManager", Ref<LevelManager>(runner));
  }
  size_t AI() const { return Units->AIUnits().size(); }

  // Starts the stored `level` as the game manager does.
  void Start(int level) {
    PlayerPrefs::SetInt("LEVEL", level);
    runner->Awake();  // reads the stored level as at creation
    Frames(1);
    game->NextLevel();
  }

  // A unit of `team` counted in the bomb's range that no one can target: the registry does not know it.
  testing_support::TestUnit& Holder(TEAM team) {
    testing_support::TestUnit& unit = testing_support::MakeUnit(team, UnitType::WALL, {0, 0, -40});
    LevelBomb->TriggerIn(&unit);
    return unit;
  }

  // One computer unit the runner made, when it appeared.
  struct Made {
    UnitType type;
    double time;
  };
  // Steps frames for `seconds`, noting every computer unit the runner makes; with `killAll` each
  // dies as soon as it is seen, so the computer never has a live unit at a check.
  void Watch(double seconds, bool killAll = false) {
    const double end = Time::NowPrecise() + seconds;
    while (Time::NowPrecise() + 1e-9 < end) {
      Frames(1);
      for (const Ref<Unit>& unit : std::vector<Ref<Unit>>(Units->AIUnits())) {
        if (unit->gameObject()->Name == SEEN) continue;
        unit->gameObject()->Name = SEEN;
        made.push_back({unit->unitType(), Time::NowPrecise()});
        if (killAll) unit->Die();
      }
    }
  }
  // Bunches of what was made: units closer than a pause apart belong to one bunch.
  std::vector<std::vector<Made>> Bunches() const {
    std::vector<std::vector<Made>> bunches;
    for (const Made& m : made) {
      if (bunches.empty() || m.time - bunches.back().back().time > SPAWN_DELAY + 1.0) bunches.emplace_back();
      bunches.back().push_back(m);
    }
    return bunches;
  }
  // The pause from the end of `bunch` (its last unit and the spawn delay after it) to the next bunch.
  static double PauseAfter(const std::vector<std::vector<Made>>& bunches, size_t bunch) {
    return bunches[bunch + 1].front().time - (bunches[bunch].back().time + SPAWN_DELAY);
  }
  // A computer unit of the test's own, which the watch does not count.
  Unit& Extra() {
    Unit& unit = Enemy("Fighter", {0, 0, 30});
    unit.gameObject()->Name = SEEN;
    return unit;
  }

  static constexpr float SPAWN_DELAY = 0.5f;
  static constexpr const char* SEEN = "Seen";
  LevelManager* runner = nullptr;
  GameManager* game = nullptr;
  std::vector<Made> made;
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
  for (const auto& unit : Units->AIUnits()) EXPECT_EQ(unit->unitType(), UnitType::FIGHTER);
}

TEST_F(LevelRunner, LevelsOneToThreeSpawnTheirTableWithAPauseAfterEachBunchAndNothingMore) {
  const float frame = static_cast<float>(testing_support::FRAME);
  for (int level = 1; level <= 3; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    made.clear();
    Holder(TEAM::PLAYER);  // the player holds the bomb throughout: only the pauses part the bunches
    Start(level);
    // Every unit dies at once, so a refill would find the computer empty at every check.
    Watch(150, true);
    const LevelManager::Level& row = LevelManager::Levels()[static_cast<size_t>(level - 1)];
    const auto bunches = Bunches();
    ASSERT_EQ(bunches.size(), row.unitsToInstantiate().size()) << "the table's bunches, then none";
    for (size_t i = 0; i < bunches.size(); ++i) {
      const auto& [type, count] = row.unitsToInstantiate()[i];
      ASSERT_EQ(bunches[i].size(), static_cast<size_t>(count)) << "bunch " << i;
      for (const Made& m : bunches[i]) EXPECT_EQ(m.type, type) << "bunch " << i;
      if (i + 1 < bunches.size()) {
        EXPECT_GE(PauseAfter(bunches, i), runner->MinDelayBetweenBunchOfUnits - frame) << "bunch " << i;
        EXPECT_LE(PauseAfter(bunches, i), runner->MaxDelayBetweenBunchOfUnits + 2 * frame) << "bunch " << i;
      }
    }
    EXPECT_EQ(runner->RunningSequenceCount(), 0) << "the spawning ended with the table";
    game->EndLevel(false);
    Seconds(5);  // the ending, which clears the bomb's range
  }
}

TEST_F(LevelRunner, TheNextBunchWaitsUntilThePlayerHasMoreUnitsAtTheBomb) {
  Start(2);
  Watch(runner->DelayBeforeFirstSpawn + 10 * SPAWN_DELAY + runner->MaxDelayBetweenBunchOfUnits + 1);
  const size_t first = static_cast<size_t>(LevelManager::Levels()[1].unitsToInstantiate()[0].second);
  ASSERT_EQ(made.size(), first);
  // Nobody at the bomb, then one of each side: the computer is not outnumbered.
  Watch(20);
  Holder(TEAM::PLAYER);
  Holder(TEAM::AI);
  Watch(20);
  EXPECT_EQ(made.size(), first);
  // A second player unit: the next bunch begins at once.
  Holder(TEAM::PLAYER);
  Watch(2 * testing_support::FRAME);
  EXPECT_EQ(made.size(), first + 1);
}

TEST_F(LevelRunner, FromLevelFourFightersRefillTheComputerWheneverAtMostTwoLiveAtACheck) {
  const float frame = static_cast<float>(testing_support::FRAME);
  const LevelManager::Level& row = LevelManager::Levels()[3];
  Holder(TEAM::PLAYER);
  Start(4);
  // The table first, every unit dying at once, then refills into an empty computer side.
  Watch(200, true);
  const auto bunches = Bunches();
  const size_t tableBunches = row.unitsToInstantiate().size();
  ASSERT_GE(bunches.size(), tableBunches + 2) << "refills follow the table";
  for (size_t i = 0; i < tableBunches; ++i)
    EXPECT_EQ(bunches[i].size(), static_cast<size_t>(row.unitsToInstantiate()[i].second)) << "bunch " << i;
  for (size_t i = tableBunches; i < bunches.size(); ++i) {
    SCOPED_TRACE("refill " + std::to_string(i - tableBunches));
    EXPECT_GE(bunches[i].size(), 2u);
    EXPECT_LE(bunches[i].size(), 3u);
    for (const Made& m : bunches[i]) EXPECT_EQ(m.type, UnitType::FIGHTER);
    // A check comes a pause of 5 to 8 seconds after the last refill's spawn delays.
    if (i + 1 < bunches.size()) {
      EXPECT_GE(PauseAfter(bunches, i), runner->MinDelayBetweenBunchOfUnits - frame);
      EXPECT_LE(PauseAfter(bunches, i), runner->MaxDelayBetweenBunchOfUnits + 2 * frame);
    }
  }

  // Three live computer units at every check bring nothing...
  for (const Ref<Unit>& unit : std::vector<Ref<Unit>>(Units->AIUnits())) unit->Die();
  Unit& one = Extra();
  Extra();
  Extra();
  made.clear();
  Watch(3 * (runner->MaxDelayBetweenBunchOfUnits + 3 * SPAWN_DELAY));
  EXPECT_TRUE(made.empty());
  // ...two bring a refill at the next check.
  one.Die();
  Watch(runner->MaxDelayBetweenBunchOfUnits + 3 * SPAWN_DELAY);
  EXPECT_GE(made.size(), 2u);

  game->EndLevel(false);
  EXPECT_EQ(runner->RunningSequenceCount(), 0);
}

TEST_F(LevelRunner, ALevelStartReportsItsIndexToThePublisher) {
  Start(7);
  const auto reports = Platform::Publisher().Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].Event, AnalyticsEvent::LevelStarted);
  EXPECT_EQ(reports[0].Level, 7);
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
