#include "game/autoplay/AutoplayBot.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/bomb/Bomb.h"
#include "game/core/GameManager.h"
#include "game/progression/InventoryManager.h"
#include "game/ui/UIGameManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIUnitSelector.h"
#include "game/ui/UIUnitUpgrader.h"
#include "game/units/EnergyManager.h"
#include "game/units/Unit.h"
#include "game/units/UnitsManager.h"

namespace quorvel {

namespace {

constexpr int FINGER = 0;

bool Shown(const engine::GameObject* object) { return object && object->activeInHierarchy(); }

// The centre of a user-interface element on the screen: its rectangle's middle, in screen pixels.
std::optional<glm::vec2> ScreenCentre(const engine::Transform* t) {
  const auto* rect = dynamic_cast<const engine::RectTransform*>(t);
  if (!rect) return std::nullopt;
  const glm::vec4 r = rect->LocalRect();
  const glm::vec3 p = rect->TransformPoint({r.x + r.z * 0.5f, r.y + r.w * 0.5f, 0});
  return glm::vec2(p);
}

}  // namespace

AutoplayBot::AutoplayBot(Options o) : options(o), random(o.seed) {}

void AutoplayBot::Tick(engine::InputState& input) {
  if (finger == Finger::Tapping) {
    input.QueueTouch(FINGER, engine::TouchPhase::Ended, fingerAt);
    finger = Finger::Up;
    waitFrames = 6;
    return;
  }
  if (finger == Finger::Drawing) {
    ContinueStroke(input);
    return;
  }
  if (waitFrames > 0) {
    --waitFrames;
    return;
  }
  UIManager* ui = UIManager::instance.Get();
  GameManager* game = GameManager::instance.Get();
  if (!ui || !game) return;

  // A result screen: claim its gold.
  if (Shown(ui->panelWinLevel.Get()) && ui->buttonClaimWin) {
    TapButtonOf(input, &ui->buttonClaimWin->transform());
    return;
  }
  if (Shown(ui->panelFailLevel.Get()) && ui->buttonClaimFail) {
    TapButtonOf(input, &ui->buttonClaimFail->transform());
    return;
  }
  UIGameManager* panels = UIGameManager::instance.Get();
  const bool playing = !game->LevelEnd() && panels && Shown(panels->panelSelectUnits.Get());
  if (!playing) {
    // Between levels: buy what it can afford, cheapest first, then press play.
    if (options.upgrades && panels && Shown(panels->panelUpgradeUnits.Get())) {
      for (const auto& card : panels->unitUpgraders)
        if (card && card->UpgradeButton && card->UpgradeButton->IsInteractable() &&
            TapButtonOf(input, &card->UpgradeButton->transform()))
          return;
    }
    if (Shown(ui->buttonNextLevel.Get())) TapButtonOf(input, &ui->buttonNextLevel->transform());
    return;
  }
  if (ChooseCard(input)) return;
  StartStroke(input);
}

bool AutoplayBot::TapButtonOf(engine::InputState& input, const engine::Transform* button) {
  std::optional<glm::vec2> at = ScreenCentre(button);
  if (!at) return false;
  fingerAt = *at;
  input.QueueTouch(FINGER, engine::TouchPhase::Began, fingerAt);
  finger = Finger::Tapping;
  return true;
}

bool AutoplayBot::ChooseCard(engine::InputState& input) {
  UIGameManager* panels = UIGameManager::instance.Get();
  UnitsManager* units = UnitsManager::instance.Get();
  if (!panels || !units || panels->unitSelectors.empty()) return false;
  // A new card now and then, and whenever none is chosen: mostly fighters, some gunners, few walls.
  if (units->SelectedTemplate && --cardFrames > 0) return false;
  cardFrames = 180 + static_cast<int>(random() % 240);
  const std::uint64_t roll = random() % 100;
  const UnitType wanted = roll < 60 ? UnitType::FIGHTER : roll < 92 ? UnitType::GUNNER : UnitType::WALL;
  for (const auto& card : panels->unitSelectors)
    if (card && card->unitType == wanted && card->button) return TapButtonOf(input, &card->button->transform());
  return false;
}

std::optional<glm::vec2> AutoplayBot::DrawPoint() {
  engine::Camera* camera = engine::Camera::Main();
  UnitsManager* units = UnitsManager::instance.Get();
  Bomb* bomb = units ? units->GetBomb() : nullptr;
  if (!camera || !bomb) return std::nullopt;
  // Somewhere on the player's side, a few units short of the bomb, across the field.
  std::uniform_real_distribution<float> across(-12.0f, 12.0f);
  std::uniform_real_distribution<float> behind(4.0f, 14.0f);
  const glm::vec3 b = bomb->transform().Position();
  const glm::vec3 screen = camera->WorldToScreenPoint({across(random), 0.0f, b.z - behind(random)});
  if (screen.z <= 0) return std::nullopt;
  return glm::vec2(screen);
}

bool AutoplayBot::StartStroke(engine::InputState& input) {
  EnergyManager* energy = EnergyManager::instance.Get();
  UnitsManager* units = UnitsManager::instance.Get();
  engine::GameObject* chosen = units ? units->SelectedTemplate.Get() : nullptr;
  Unit* unit = chosen ? chosen->GetComponent<Unit>() : nullptr;
  if (!energy || !unit || energy->CurrentEnergy < unit->EnergyCost()) return false;
  std::optional<glm::vec2> at = DrawPoint();
  if (!at) return false;
  fingerAt = *at;
  input.QueueTouch(FINGER, engine::TouchPhase::Began, fingerAt);
  finger = Finger::Drawing;
  strokeFrames = 8 + static_cast<int>(random() % 16);
  return true;
}

void AutoplayBot::ContinueStroke(engine::InputState& input) {
  if (--strokeFrames <= 0) {
    input.QueueTouch(FINGER, engine::TouchPhase::Ended, fingerAt);
    finger = Finger::Up;
    waitFrames = 20 + static_cast<int>(random() % 60);
    return;
  }
  std::uniform_real_distribution<float> step(-9.0f, 9.0f);
  fingerAt += glm::vec2(step(random), step(random));
  input.QueueTouch(FINGER, engine::TouchPhase::Moved, fingerAt);
}

}  // namespace quorvel
