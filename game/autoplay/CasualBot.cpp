/*
 * Plays with human delays and imprecision. Battle and Upgrade do not act at once: they record a
 * need through Notice, wait out a random reaction time, and check again before touching. In battle
 * the bot plans a card, taps it if it is not the chosen one, then draws a stroke that Tick
 * advances through ContinueStroke. Both share one pending need, so only one intention is held at a
 * time.
 */
#include "game/autoplay/CasualBot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/autoplay/BotView.h"
#include "game/ui/UIGameManager.h"
#include "game/ui/UIUnitSelector.h"
#include "game/ui/UIUnitUpgrader.h"
#include "game/units/Unit.h"
#include "game/units/UnitsManager.h"

namespace quorvel {

namespace {

constexpr UnitType CARDS[] = {UnitType::FIGHTER, UnitType::GUNNER, UnitType::WALL};
// Where a stroke starts: a little in front of the bomb on the player's side (which lies at lower z
// and ends at z 0), a few units either side of it, and how far it sweeps across the field.
constexpr float AIM_BEFORE_BOMB_MIN = 2.0f;
constexpr float AIM_BEFORE_BOMB_MAX = 6.0f;
constexpr float AIM_ACROSS = 5.0f;
constexpr float SWEEP_MIN = 2.0f;
constexpr float SWEEP_MAX = 6.0f;

}  // namespace

// Drops intentions that belong to the previous screen. The stroke counts are kept, so
// FavouriteType looks back over earlier levels too.
void CasualBot::LevelChanged() {
  Pending = Need::None;
  StrokePlanned = false;
  UpgradeWanted.reset();
}

void CasualBot::Notice(Need need) {
  std::uniform_int_distribution<int> reaction(ReactionMinFrames, ReactionMaxFrames);
  Pending = need;
  // Both ends of the range are possible. Any need already pending is replaced.
  ActAt = Frame() + reaction(Random);
}

void CasualBot::Battle(engine::InputState& input) {
  if (Pending != Need::None) {
    if (Frame() < ActAt) return;
    const Need need = Pending;
    // Cleared before acting, so if the tap or stroke does not happen, a later frame can notice the
    // need afresh.
    Pending = Need::None;
    if (need == Need::Card) TapCard(input, CardWanted);
    // Energy may have gone on since the need was noticed; then the player waits for more.
    if (need == Need::Draw && CanAffordChosen()) {
      StartStroke(input);
      // The next stroke gets a newly picked card. When energy falls short this is skipped, and the
      // planned card stays until it can be paid for.
      StrokePlanned = false;
    }
    return;
  }
  const Unit* chosen = ChosenUnit();
  // The gap is measured from the start of one stroke to the start of the next.
  const bool mayDraw = Frame() - LastStrokeAt >= StrokeGapFrames;
  if (!StrokePlanned) {
    // The need to draw (or, with no card yet, to choose one): the card for the next stroke first.
    if (chosen && !(CanAffordChosen() && mayDraw)) return;
    std::uniform_int_distribution<int> inFour(0, 3);
    std::uniform_int_distribution<int> anyCard(0, 2);
    // The draw is 0 to 3, so a SensibleCardInFour of 3 would pick the sensible card three times in
    // four.
    CardWanted = inFour(Random) < SensibleCardInFour ? SensibleCard() : CARDS[anyCard(Random)];
    StrokePlanned = true;
  }
  // Repeats until the game shows the wanted card as chosen, so a tap that missed is made again
  // after another reaction time.
  if (!chosen || chosen->unitType() != CardWanted) {
    Notice(Need::Card);
    return;
  }
  if (CanAffordChosen() && mayDraw) Notice(Need::Draw);
}

bool CasualBot::TapCard(engine::InputState& input, UnitType type) {
  UIGameManager* panels = UIGameManager::Instance.Get();
  if (!panels) return false;
  for (const auto& card : panels->UnitSelectors)
    if (card && card->OfferedType == type && card->SelectButton) return Tap(input, &card->SelectButton->transform());
  return false;
}

UnitType CasualBot::SensibleCard() const {
  UnitsManager* units = UnitsManager::Instance.Get();
  int fighters = 0;
  int gunners = 0;
  if (units)
    for (const auto& unit : units->AIUnits()) {
      if (!unit) continue;
      if (unit->unitType() == UnitType::FIGHTER) ++fighters;
      if (unit->unitType() == UnitType::GUNNER) ++gunners;
    }
  // Three fighters against two gunners calls for a gunner. A tie, or no units at all, gives a
  // fighter, and walls are not counted.
  return fighters > gunners ? UnitType::GUNNER : UnitType::FIGHTER;
}

std::optional<glm::vec2> CasualBot::Touch(glm::vec3 aim) {
  // Uniform over the disc of the touch error.
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // The square root spreads points evenly over the area: a draw of 0.25 gives half the radius, and
  // that inner circle holds a quarter of the disc. Without it touches would crowd the centre.
  const float r = TouchError * std::sqrt(unit(Random));
  const float a = 6.2831853f * unit(Random);
  return ScreenPointOf(aim + glm::vec3(r * std::cos(a), 0.0f, r * std::sin(a)));
}

void CasualBot::StartStroke(engine::InputState& input) {
  std::optional<glm::vec3> bomb = BombPosition();
  const Unit* chosen = ChosenUnit();
  if (!bomb || !chosen) return;
  std::uniform_real_distribution<float> before(AIM_BEFORE_BOMB_MIN, AIM_BEFORE_BOMB_MAX);
  std::uniform_real_distribution<float> across(-AIM_ACROSS, AIM_ACROSS);
  std::uniform_real_distribution<float> sweep(SWEEP_MIN, SWEEP_MAX);
  std::uniform_int_distribution<int> frames(StrokeMinFrames, StrokeMaxFrames);
  std::uniform_int_distribution<int> side(0, 1);
  // Never starts beyond z 0. A bomb at z 3 gives a start between -6 and -2, one at z -4 a start
  // between -10 and -6.
  const float z = std::min(bomb->z, 0.0f) - before(Random);
  const float x = bomb->x + across(Random);
  StrokeFrom = {x, 0.0f, z};
  StrokeAlong = {(side(Random) ? 1.0f : -1.0f) * sweep(Random), 0.0f, 0.0f};
  StrokeFrames = frames(Random);
  StrokeFrame = 0;
  std::optional<glm::vec2> at = Touch(StrokeFrom);
  // Leaves before the gap timer and the counts are touched, so a stroke that never began is not
  // recorded.
  if (!at) return;
  LastStrokeAt = Frame();
  ++StrokesWith[static_cast<size_t>(chosen->unitType())];
  BeginStroke(input, *at);
}

bool CasualBot::ContinueStroke(engine::InputState& input) {
  // With 10 frames the finger moves on frames 1 to 9, reaching nine tenths of the sweep, and lifts
  // on the tenth.
  if (++StrokeFrame >= StrokeFrames) return false;
  const float t = static_cast<float>(StrokeFrame) / static_cast<float>(StrokeFrames);
  // Each point gets its own touch error, so the line wavers. A point with no place on the screen
  // leaves the finger where it was.
  if (std::optional<glm::vec2> at = Touch(StrokeFrom + StrokeAlong * t)) MoveFinger(input, *at);
  return true;
}

UnitType CasualBot::FavouriteType() const {
  UnitType best = UnitType::FIGHTER;
  for (UnitType t : CARDS)
    if (StrokesWith[static_cast<size_t>(t)] > StrokesWith[static_cast<size_t>(best)]) best = t;
  return best;
}

bool CasualBot::Upgrade(engine::InputState& input) {
  // Not tested for null, because Tick calls this only when the panels exist.
  UIGameManager* panels = UIGameManager::Instance.Get();
  auto affordable = [&](UnitType type) -> UIUnitUpgrader* {
    for (const auto& card : panels->UnitUpgraders)
      if (card && card->UpgradedType == type && card->UpgradeButton && card->UpgradeButton->IsInteractable())
        return card.Get();
    return nullptr;
  };
  if (Pending == Need::Upgrade) {
    if (Frame() < ActAt) return true;
    Pending = Need::None;
    // Looked up again after the delay, since the card may no longer be affordable. If it is not,
    // the false result lets Tick go on to the play button.
    UIUnitUpgrader* card = UpgradeWanted ? affordable(*UpgradeWanted) : nullptr;
    UpgradeWanted.reset();
    return card && Tap(input, &card->UpgradeButton->transform());
  }
  // The favourite first, then the other cards in their order on the screen.
  std::optional<UnitType> wanted;
  if (affordable(FavouriteType())) wanted = FavouriteType();
  for (UnitType t : CARDS)
    if (!wanted && affordable(t)) wanted = t;
  if (!wanted) return false;
  UpgradeWanted = wanted;
  // Returning true while the need is pending holds back the play button until the tap is made.
  Notice(Need::Upgrade);
  return true;
}

}  // namespace quorvel
