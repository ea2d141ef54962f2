/*
 * Plays with human delays: a need is first noticed, then acted on some frames later, with the
 * pending need and its due frame shared by battle and upgrades. In battle a card is planned,
 * tapped if it is not the chosen one, and then a stroke is started, which ContinueStroke moves on
 * frame by frame. Strokes are counted by unit type, and Upgrade reads these counts to find the
 * favourite. All chance comes from the base class's generator, so the order of the draws is part
 * of the behaviour.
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

// Battle indexes this with 0 to 2, so that range must follow the size. The order also decides
// which card is bought first when the favourite cannot be.
constexpr UnitType CARDS[] = {UnitType::FIGHTER, UnitType::GUNNER, UnitType::WALL};
// Where a stroke starts: a little in front of the bomb on the player's side (which lies at lower z
// and ends at z 0), a few units either side of it, and how far it sweeps across the field.
constexpr float AIM_BEFORE_BOMB_MIN = 2.0f;
constexpr float AIM_BEFORE_BOMB_MAX = 6.0f;
constexpr float AIM_ACROSS = 5.0f;
constexpr float SWEEP_MIN = 2.0f;
constexpr float SWEEP_MAX = 6.0f;

}  // namespace

// Drops plans that belong to the screen just left. The stroke counts and the time of the last
// stroke are kept, so the favourite is judged over all levels.
void CasualBot::LevelChanged() {
  pending = Need::None;
  strokePlanned = false;
  upgradeWanted.reset();
}

void CasualBot::Notice(Need need) {
  std::uniform_int_distribution<int> reaction(REACTION_MIN_FRAMES, REACTION_MAX_FRAMES);
  pending = need;
  // Both ends are included: a need noticed at frame 100 is acted on from frame 130 at the earliest
  // and 190 at the latest.
  actAt = Frame() + reaction(random);
}

void CasualBot::Battle(engine::InputState& input) {
  if (pending != Need::None) {
    if (Frame() < actAt) return;
    const Need need = pending;
    // Cleared before acting, so a tap that fails leaves the need to be noticed again, with a fresh
    // reaction time.
    pending = Need::None;
    if (need == Need::Card) TapCard(input, cardWanted);
    // Energy may have gone on since the need was noticed; then the player waits for more.
    if (need == Need::Draw && CanAffordChosen()) {
      StartStroke(input);
      // The plan is used up even when StartStroke finds nowhere to touch; the next stroke picks
      // its card anew.
      strokePlanned = false;
    }
    return;
  }
  const Unit* chosen = ChosenUnit();
  const bool mayDraw = Frame() - lastStrokeAt >= STROKE_GAP_FRAMES;
  if (!strokePlanned) {
    // The need to draw (or, with no card yet, to choose one): the card for the next stroke first.
    if (chosen && !(CanAffordChosen() && mayDraw)) return;
    std::uniform_int_distribution<int> inFour(0, 3);
    std::uniform_int_distribution<int> anyCard(0, 2);
    // The free pick can hit the sensible card too, so that card comes up 3/4 + 1/4 * 1/3 = 5/6 of
    // the time.
    cardWanted = inFour(random) < SENSIBLE_CARD_IN_FOUR ? SensibleCard() : CARDS[anyCard(random)];
    strokePlanned = true;
  }
  if (!chosen || chosen->unitType() != cardWanted) {
    Notice(Need::Card);
    return;
  }
  // The reaction comes on top of the gap: after a stroke started at frame 1000 the need is noticed
  // at 1090 or later, so the next one starts at 1120 at the earliest.
  if (CanAffordChosen() && mayDraw) Notice(Need::Draw);
}

bool CasualBot::TapCard(engine::InputState& input, UnitType type) {
  UIGameManager* panels = UIGameManager::instance.Get();
  if (!panels) return false;
  for (const auto& card : panels->unitSelectors)
    if (card && card->unitType == type && card->button) return Tap(input, &card->button->transform());
  return false;
}

UnitType CasualBot::SensibleCard() const {
  UnitsManager* units = UnitsManager::instance.Get();
  int fighters = 0;
  int gunners = 0;
  if (units)
    for (const auto& unit : units->AIUnits()) {
      if (!unit) continue;
      if (unit->unitType() == UnitType::FIGHTER) ++fighters;
      if (unit->unitType() == UnitType::GUNNER) ++gunners;
    }
  // A tie, an empty field included, goes to fighters: 2 fighters against 1 gunner calls for
  // gunners, 1 against 1 for fighters.
  return fighters > gunners ? UnitType::GUNNER : UnitType::FIGHTER;
}

std::optional<glm::vec2> CasualBot::Touch(glm::vec3 aim) {
  // Uniform over the disc of the touch error.
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // Area grows with the square of the radius, so without the root touches would crowd the centre.
  // A draw of 0.25 gives radius 1, and that inner circle is a quarter of the disc.
  const float r = TOUCH_ERROR * std::sqrt(unit(random));
  const float a = 6.2831853f * unit(random);
  return ScreenPointOf(aim + glm::vec3(r * std::cos(a), 0.0f, r * std::sin(a)));
}

void CasualBot::StartStroke(engine::InputState& input) {
  std::optional<glm::vec3> bomb = BombPosition();
  const Unit* chosen = ChosenUnit();
  if (!bomb || !chosen) return;
  std::uniform_real_distribution<float> before(AIM_BEFORE_BOMB_MIN, AIM_BEFORE_BOMB_MAX);
  std::uniform_real_distribution<float> across(-AIM_ACROSS, AIM_ACROSS);
  std::uniform_real_distribution<float> sweep(SWEEP_MIN, SWEEP_MAX);
  std::uniform_int_distribution<int> frames(STROKE_MIN_FRAMES, STROKE_MAX_FRAMES);
  std::uniform_int_distribution<int> side(0, 1);
  // The start never lies beyond z 0: a bomb at z 3 gives -2 to -6, a bomb at z -4 gives -6 to -10.
  const float z = std::min(bomb->z, 0.0f) - before(random);
  const float x = bomb->x + across(random);
  strokeFrom = {x, 0.0f, z};
  strokeAlong = {(side(random) ? 1.0f : -1.0f) * sweep(random), 0.0f, 0.0f};
  strokeFrames = frames(random);
  strokeFrame = 0;
  std::optional<glm::vec2> at = Touch(strokeFrom);
  if (!at) return;
  // Set only once the start has a screen point, so a stroke that never began costs no gap and does
  // not count for the favourite.
  lastStrokeAt = Frame();
  ++strokesWith[static_cast<size_t>(chosen->unitType())];
  BeginStroke(input, *at);
}

bool CasualBot::ContinueStroke(engine::InputState& input) {
  // With 18 frames, calls 1 to 17 move the finger and call 18 lifts it, so the sweep ends at 17/18
  // of its length.
  if (++strokeFrame >= strokeFrames) return false;
  const float t = static_cast<float>(strokeFrame) / static_cast<float>(strokeFrames);
  // The error is drawn afresh each frame, so the line is shaky. A point that is not on the screen
  // leaves the finger where it is.
  if (std::optional<glm::vec2> at = Touch(strokeFrom + strokeAlong * t)) MoveFinger(input, *at);
  return true;
}

UnitType CasualBot::FavouriteType() const {
  UnitType best = UnitType::FIGHTER;
  // Only a strictly higher count replaces the best, so fighters win ties and are the answer before
  // the first stroke.
  for (UnitType t : CARDS)
    if (strokesWith[static_cast<size_t>(t)] > strokesWith[static_cast<size_t>(best)]) best = t;
  return best;
}

bool CasualBot::Upgrade(engine::InputState& input) {
  UIGameManager* panels = UIGameManager::instance.Get();
  auto affordable = [&](UnitType type) -> UIUnitUpgrader* {
    for (const auto& card : panels->unitUpgraders)
      if (card && card->unitType == type && card->UpgradeButton && card->UpgradeButton->IsInteractable())
        return card.Get();
    return nullptr;
  };
  if (pending == Need::Upgrade) {
    if (Frame() < actAt) return true;
    pending = Need::None;
    // Looked up again, since the card may have stopped being affordable during the reaction time;
    // then this answers false and the play button need not wait.
    UIUnitUpgrader* card = upgradeWanted ? affordable(*upgradeWanted) : nullptr;
    upgradeWanted.reset();
    return card && Tap(input, &card->UpgradeButton->transform());
  }
  // The favourite first, then the other cards in their order on the screen.
  std::optional<UnitType> wanted;
  if (affordable(FavouriteType())) wanted = FavouriteType();
  for (UnitType t : CARDS)
    if (!wanted && affordable(t)) wanted = t;
  if (!wanted) return false;
  upgradeWanted = wanted;
  Notice(Need::Upgrade);
  return true;
}

}  // namespace quorvel
