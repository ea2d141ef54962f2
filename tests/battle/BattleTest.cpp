/*
 * Plays two battles to their end, one won by units drawn with a stroke and one lost to computer
 * units that meet no opposition. Each puts units on the field, lets time run until the bomb
 * reports a line, then checks the bomb's place, the haptic pulses and the analytics reports. Three
 * more seconds of play show that the ending does not repeat.
 */
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/BattleFixture.h"

using namespace engine;
using namespace quorvel;
using namespace testing_support;

namespace {

// Whole battles in the test scene, from the finger or the computer's spawning to the level's end.
class Battle : public BattleFixture {
 protected:
  // Plays until the bomb has reached a line, at most `seconds`; answers whether it did.
  bool PlayUntilTheLevelEnds(double seconds) {
    // The line is checked before each quarter-second slice, so play can run on for up to 0.25 s
    // after the bomb arrives.
    for (double t = 0; t < seconds && !LevelBomb->ReachedFinishLine(); t += 0.25) Play(0.25);
    return LevelBomb->ReachedFinishLine();
  }
};

}  // namespace

TEST_F(Battle, PlayerUnitsDrawnByAFingerPushTheBombToThePlayersLineAndWinOnce) {
  Units->SelectUnit(UnitType::FIGHTER, TEAM::PLAYER);
  std::vector<glm::vec3> stroke;
  for (int i = 0; i < 30; ++i) stroke.push_back({-6 + 0.4f * static_cast<float>(i), 0, -24});
  Stroke(stroke);
  Play(0.6);
  const size_t drawn = Units->PlayerUnits().size();
  ASSERT_GE(drawn, 4u);
  const size_t pulses = MediumPulses();
  // Each drawn unit gives one medium pulse, so the level's end must show as exactly one more.
  ASSERT_EQ(pulses, drawn);

  ASSERT_TRUE(PlayUntilTheLevelEnds(SecondsToALine()));
  EXPECT_LE(LevelBomb->transform().Position().z, LineZ("PlayerFinishLine"));
  EXPECT_NEAR(LevelBomb->CurrentProgress(), 0, 0.01);
  EXPECT_TRUE(Game->LevelEnd());
  EXPECT_EQ(MediumPulses(), pulses + 1) << "the level ended once";
  Play(3);
  EXPECT_EQ(MediumPulses(), pulses + 1);
  EXPECT_EQ(Reports(AnalyticsEvent::LevelCompleted), 1u) << "won";
  EXPECT_EQ(Reports(AnalyticsEvent::LevelFailed), 0u);
  EXPECT_TRUE(Units->PlayerUnits().empty());
}

TEST_F(Battle, ComputerUnitsAlonePushTheBombToTheirLineAndThePlayerLosesOnce) {
  // Nothing is drawn here, so the only medium pulse expected in the whole test is the level's end.
  for (float x : {-2.0f, 0.0f, 2.0f}) ASSERT_TRUE(SpawnComputer(UnitType::FIGHTER, {x, 0, 14}));
  ASSERT_TRUE(PlayUntilTheLevelEnds(SecondsToALine()));
  EXPECT_GE(LevelBomb->transform().Position().z, LineZ("EnemyFinishLine"));
  EXPECT_NEAR(LevelBomb->CurrentProgress(), 1, 0.01);
  EXPECT_TRUE(Game->LevelEnd());
  EXPECT_EQ(MediumPulses(), 1u);
  Play(3);
  EXPECT_EQ(MediumPulses(), 1u) << "the level ended once";
  EXPECT_EQ(Reports(AnalyticsEvent::LevelFailed), 1u) << "lost";
  EXPECT_EQ(Reports(AnalyticsEvent::LevelCompleted), 0u);
  EXPECT_TRUE(Units->AIUnits().empty());
}
