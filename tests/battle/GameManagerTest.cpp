/*
 * Checks what ending a level does to the sequences, the units and the haptic recorder, using a
 * bare scene built by hand. The level runner is wired into the game through a field, while the
 * registry is merely created and the game has to find it. The last test leaves both out.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/platform/headless/RecordingHapticBackend.h"
#include "engine/sequence/Sequence.h"
#include "game/core/GameManager.h"
#include "game/levels/LevelManager.h"
#include "game/units/UnitsManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestUnit.h"

using namespace engine;
using namespace quorvel;
using namespace testing_support;

namespace {

// Never finishes by itself, so the running count can fall to zero only when something stops it.
Sequence Spawning() {
  for (;;) co_await WaitSeconds(1.0f);
}

class LevelEndFixture : public testing_support::EngineTest {
 protected:
  std::vector<HapticPulse> Pulses() const {
    // Copied into a vector so that a test can compare the whole list, order included.
    auto pulses = Runtime->Service<PlatformServices>().Recorder()->Pulses();
    return {pulses.begin(), pulses.end()};
  }
};

}  // namespace

TEST_F(LevelEndFixture, TeamColoursAreTheDesignedOnes) {
  auto& game = GameObject::Create("Game", nullptr).AddComponent<GameManager>();
  EXPECT_EQ(game.PLAYER_COLOR(), (Color{0, 0.3726f, 1, 1}));
  EXPECT_EQ(game.ENEMY_COLOR(), (Color{0.8941f, 0.2862f, 0.2078f, 1}));
  EXPECT_EQ(game.NEUTRAL_COLOR(), (Color{1, 1, 1, 1}));
  EXPECT_FALSE(game.LevelEnd());
  EXPECT_EQ(GameManager::Instance, &game);
}

TEST_F(LevelEndFixture, EndingALevelStopsSpawningRemovesEveryUnitAndPulses) {
  auto& game = GameObject::Create("Game", nullptr).AddComponent<GameManager>();
  auto& runner = GameObject::Create("Runner", nullptr).AddComponent<LevelManager>();
  SetField(game, "LevelManager", Ref<LevelManager>(&runner));
  auto& registry = GameObject::Create("Registry", nullptr).AddComponent<UnitsManager>();
  // Refs rather than pointers, because they can still be asked about a unit after it has been
  // destroyed.
  std::vector<Ref<Unit>> units;
  for (TEAM team : {TEAM::PLAYER, TEAM::AI, TEAM::AI}) {
    units.push_back(&MakeUnit(team));
    registry.AddUnit(units.back().Get());
  }
  // Two sequences, so that stopping just one of them would be noticed.
  runner.StartSequence(Spawning());
  runner.StartSequence(Spawning());
  Frames(1);
  ASSERT_EQ(runner.RunningSequenceCount(), 2);

  game.EndLevel(true);
  EXPECT_TRUE(game.LevelEnd());
  EXPECT_EQ(game.LevelManager(), &runner);
  EXPECT_EQ(runner.RunningSequenceCount(), 0);
  EXPECT_TRUE(registry.PlayerUnits().empty());
  EXPECT_TRUE(registry.AIUnits().empty());
  // The ending's own pulse follows at once here: this scene has no flight to wait for.
  EXPECT_EQ(Pulses(), (std::vector<HapticPulse>{HapticPulse::Medium, HapticPulse::Success}));
  // The lists empty at once, but the units themselves are checked after a frame has passed, when
  // their destruction has taken effect.
  Frames(1);
  for (const Ref<Unit>& u : units) EXPECT_FALSE(u);
}

TEST_F(LevelEndFixture, ALevelEndsWithoutARunnerOrRegistry) {
  auto& game = GameObject::Create("Game", nullptr).AddComponent<GameManager>();
  // Neither the runner field nor a registry is set up, so the ending must get by without both.
  game.EndLevel(false);
  EXPECT_TRUE(game.LevelEnd());
  EXPECT_FALSE(game.LevelManager());
}
