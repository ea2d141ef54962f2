// Fingers a game must survive, fed through the real input path into the real game booted headless:
// each case plays part of a level under the hostile input, then the bot plays on, and the level
// must end with its result screen claimed and its gold stored.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Input.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/LevelWatcher.h"
#include "game/core/GameBoot.h"
#include "game/core/GameManager.h"
#include "game/progression/InventoryManager.h"
#include "game/ui/UIManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace quorvel;

namespace {

constexpr double FRAME = 1.0 / 60.0;

class HostileInput : public ::testing::Test {
 protected:
  HostileInput() : game(std::make_unique<Engine>(EngineOptions{})) {
    Screen::SetSize(540, 960);
    BootOptions options;
    options.DataFolder = data.Path();
    BootGame(options);
  }
  // The bot presses play; the level is running once the progress panel is up.
  void SetUp() override {
    ASSERT_TRUE(PlayUntil([this] { return watcher.Playing(); }, 60));
  }
  ~HostileInput() override { game.reset(); }

  InputState& Input() { return game->GetInput(); }
  // Steps frames with the bot's fingers until `done` holds; false after `seconds` of game time.
  bool PlayUntil(const std::function<bool()>& done, double seconds) {
    const double end = game->GetClock().Time + seconds;
    while (game->GetClock().Time < end) {
      bot->Tick(Input());
      game->Step(FRAME);
      if (auto result = watcher.Update()) last = result;
      if (done()) return true;
    }
    return false;
  }
  // Steps frames with only the test's own fingers.
  void Hold(double seconds, const std::function<void(int frame)>& fingers = {}) {
    const int frames = static_cast<int>(seconds / FRAME);
    for (int i = 0; i < frames; ++i) {
      if (fingers) fingers(i);
      game->Step(FRAME);
      if (auto result = watcher.Update()) last = result;
    }
  }
  // The bot finishes the level it is in; its gold is stored when it claims.
  void TheGameGoesOn() {
    ASSERT_TRUE(PlayUntil([this] { return last.has_value(); }, 600)) << "the level never ended";
    EXPECT_EQ(PlayerPrefs::GetInt("Inventory_GOLD", -1), last->GoldAfterClaim);
    EXPECT_GT(last->GoldAfterClaim, 0);
    EXPECT_FALSE(GameManager::Instance->LevelEnd() && !UIManager::Instance->ButtonNextLevel->activeSelf());
  }

  testing_support::TempDir data;
  std::unique_ptr<Engine> game;
  std::unique_ptr<AutoplayBot> bot = AutoplayBot::Make(BotProfile::Expert, {3, true});
  LevelWatcher watcher;
  std::optional<LevelResult> last;
};

}  // namespace

TEST_F(HostileInput, TouchesOffTheScreenAtAbsurdPlacesDoNothing) {
  const float inf = std::numeric_limits<float>::infinity();
  const glm::vec2 places[] = {{-50, -50}, {-1e9f, 3e9f}, {1e30f, 1e30f}, {inf, -inf}, {std::nanf(""), 10}, {540, 960}};
  Hold(3, [&](int frame) {
    const glm::vec2 p = places[frame % std::size(places)];
    Input().QueueTouch(0, TouchPhase::Began, p);
    Input().QueueTouch(0, TouchPhase::Moved, p * 0.5f);
    Input().QueueTouch(0, TouchPhase::Ended, p);
  });
  TheGameGoesOn();
}

TEST_F(HostileInput, TenFingersAtOnceAndTapsFasterThanFrames) {
  Hold(4, [&](int frame) {
    for (int finger = 0; finger < 10; ++finger) {
      const glm::vec2 p{30.0f + 50.0f * finger, 300.0f + 3.0f * frame};
      Input().QueueTouch(finger, frame % 2 ? TouchPhase::Moved : TouchPhase::Began, p);
      // several taps of another finger within one frame
      Input().QueueTouch(10 + finger, TouchPhase::Began, p);
      Input().QueueTouch(10 + finger, TouchPhase::Ended, p);
    }
  });
  Input().QueueReleaseAll();
  TheGameGoesOn();
}

TEST_F(HostileInput, AStrokeHeldForMinutesAndATouchFromAButtonOntoTheField) {
  // A finger that lands on the gold counter and slides onto the field, then stays down for minutes.
  Hold(180, [&](int frame) {
    const float t = std::min(1.0f, static_cast<float>(frame) / 120.0f);
    Input().QueueTouch(0, frame == 0 ? TouchPhase::Began : TouchPhase::Moved, {100.0f + 170 * t, 930.0f - 630 * t});
  });
  Input().QueueTouch(0, TouchPhase::Ended, {270, 300});
  TheGameGoesOn();
}

TEST_F(HostileInput, ATinyScreenAMinimisedWindowAndAThirtySecondFrame) {
  Screen::SetSize(1, 1);
  Hold(2, [&](int) { Input().QueueTouch(0, TouchPhase::Began, {0, 0}); });
  Screen::SetSize(0, 0);  // minimised
  Hold(1);
  Screen::SetSize(540, 960);
  Input().QueueReleaseAll();
  game->Step(30.0);  // the clock jumps
  TheGameGoesOn();
}

TEST_F(HostileInput, FourHundredThousandFingersInOneFrameAreCappedAndRefusedOnce) {
  testing::internal::CaptureStderr();
  for (int finger = 0; finger < 400000; ++finger)
    Input().QueueTouch(finger, TouchPhase::Began, {30.0f + static_cast<float>(finger % 480), 300.0f});
  Hold(0.5, [&](int) {
    for (int finger = 0; finger < 400000; finger += 1000) Input().QueueTouch(finger, TouchPhase::Moved, {270, 320});
  });
  EXPECT_EQ(Input().Touches().size(), InputState::MaxTouches);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("finger 20 refused: 20 fingers are down already"), std::string::npos) << log;
  EXPECT_EQ(log.find("down already", log.find("down already") + 1), std::string::npos) << "said once";
  Input().QueueReleaseAll();
  TheGameGoesOn();
}
