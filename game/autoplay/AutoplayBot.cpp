/*
 * Turns a bot's decisions into touches, one frame at a time. Tick first finishes whatever the
 * finger is doing, then notices level changes, lets waits run out, and only then deals with a
 * result screen, the screen between levels or the battle. The profile classes fill in Battle,
 * Upgrade and ContinueStroke, and act through Tap and BeginStroke, which set the finger state that
 * the next Tick carries on from.
 */
#include "game/autoplay/AutoplayBot.h"

#include "engine/core/GameObject.h"
#include "engine/runtime/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/BotView.h"
#include "game/autoplay/CasualBot.h"
#include "game/autoplay/ExpertBot.h"
#include "game/autoplay/IdleBot.h"
#include "game/core/GameManager.h"
#include "game/ui/UIGameManager.h"
#include "game/ui/UIManager.h"

namespace quorvel {

namespace {

constexpr int FINGER = 0;
// A player reads the result screen for a moment before claiming, and lifts the finger a few
// frames before the next tap.
constexpr int RESULT_LOOK_FRAMES = 90;
// A tap begun on tick 10 ends on tick 11, ticks 12 to 17 count the wait down, and tick 18 is the
// first that may decide again.
constexpr int FRAMES_AFTER_TAP = 6;

}  // namespace

// Compares against BotProfileName, so the spelling of each name is kept in one place.
std::optional<BotProfile> ParseBotProfile(std::string_view name) {
  for (BotProfile p : {BotProfile::Expert, BotProfile::Casual, BotProfile::Idle})
    if (name == BotProfileName(p)) return p;
  return std::nullopt;
}

std::string_view BotProfileName(BotProfile profile) {
  switch (profile) {
    case BotProfile::Expert:
      return "expert";
    case BotProfile::Casual:
      return "casual";
    case BotProfile::Idle:
      return "idle";
  }
  // Reached only by a value outside the enum.
  return "expert";
}

std::unique_ptr<AutoplayBot> AutoplayBot::Make(BotProfile profile, Options options) {
  switch (profile) {
    case BotProfile::Casual:
      return std::make_unique<CasualBot>(options);
    case BotProfile::Idle:
      return std::make_unique<IdleBot>(options);
    case BotProfile::Expert:
      break;
  }
  return std::make_unique<ExpertBot>(options);
}

// The generator is seeded once, so the same seed yields the same sequence of random numbers.
AutoplayBot::AutoplayBot(Options o) : Config(o), Random(o.Seed) {}

void AutoplayBot::Tick(engine::InputState& input) {
  ++FrameCount;
  // Finger states come before any look at the screen, so a touch that has begun is always ended,
  // even if the level finishes meanwhile.
  if (FingerState == Finger::Tapping) {
    input.QueueTouch(FINGER, engine::TouchPhase::Ended, FingerPosition);
    FingerState = Finger::Up;
    WaitFrames = FRAMES_AFTER_TAP;
    return;
  }
  if (FingerState == Finger::Drawing) {
    if (!ContinueStroke(input)) {
      input.QueueTouch(FINGER, engine::TouchPhase::Ended, FingerPosition);
      FingerState = Finger::Up;
    }
    return;
  }
  UIManager* ui = UIManager::Instance.Get();
  GameManager* game = GameManager::Instance.Get();
  UIGameManager* panels = UIGameManager::Instance.Get();
  const bool playing = ui && game && !game->LevelEnd() && panels && Shown(panels->PanelSelectUnits.Get());
  // Checked before the wait below, so a level change is noticed even while the bot is pausing.
  if (playing != WasPlaying) {
    WasPlaying = playing;
    LevelChanged();
  }
  if (WaitFrames > 0) {
    --WaitFrames;
    return;
  }
  if (!ui || !game) return;

  // A result screen: look at it for a moment, then claim its gold.
  const bool won = Shown(ui->PanelWinLevel.Get()) && ui->ButtonClaimWin;
  const bool lost = Shown(ui->PanelFailLevel.Get()) && ui->ButtonClaimFail;
  if (won || lost) {
    // The first 89 ticks only look and the 90th taps. The count is reset before the tap, so a
    // claim that does not go through is followed by another full look.
    if (++ResultFrames < RESULT_LOOK_FRAMES) return;
    ResultFrames = 0;
    Tap(input, &(won ? ui->ButtonClaimWin : ui->ButtonClaimFail)->transform());
    return;
  }
  if (!playing) {
    // Between levels: buy what the profile wants, then press play.
    if (Config.Upgrades && panels && Shown(panels->PanelUpgradeUnits.Get()) && Upgrade(input)) return;
    if (Shown(ui->ButtonNextLevel.Get())) Tap(input, &ui->ButtonNextLevel->transform());
    return;
  }
  Battle(input);
}

// When there is no rectangle nothing is queued and the finger stays up, so the caller may try
// again on a later tick.
bool AutoplayBot::Tap(engine::InputState& input, const engine::Transform* element) {
  std::optional<glm::vec2> at = ScreenCentre(element);
  if (!at) return false;
  FingerPosition = *at;
  input.QueueTouch(FINGER, engine::TouchPhase::Began, FingerPosition);
  FingerState = Finger::Tapping;
  return true;
}

void AutoplayBot::BeginStroke(engine::InputState& input, glm::vec2 screenPoint) {
  FingerPosition = screenPoint;
  input.QueueTouch(FINGER, engine::TouchPhase::Began, FingerPosition);
  FingerState = Finger::Drawing;
}

void AutoplayBot::MoveFinger(engine::InputState& input, glm::vec2 screenPoint) {
  // Remembered as well as queued, because Tick lifts the finger at the last position stored here.
  FingerPosition = screenPoint;
  input.QueueTouch(FINGER, engine::TouchPhase::Moved, FingerPosition);
}

}  // namespace quorvel
