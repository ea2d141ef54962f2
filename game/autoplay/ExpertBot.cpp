#include "game/autoplay/ExpertBot.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/autoplay/BotView.h"
#include "game/ui/UIGameManager.h"
#include "game/ui/UIUnitSelector.h"
#include "game/ui/UIUnitUpgrader.h"
#include "game/units/UnitsManager.h"

namespace quorvel {

void ExpertBot::Battle(engine::InputState& input) {
  if (ChooseCard(input)) return;
  StartStroke(input);
}

bool ExpertBot::Upgrade(engine::InputState& input) {
  UIGameManager* panels = UIGameManager::Instance.Get();
  for (const auto& card : panels->UnitUpgraders)
    if (card && card->UpgradeButton && card->UpgradeButton->IsInteractable() &&
        Tap(input, &card->UpgradeButton->transform()))
      return true;
  return false;
}

bool ExpertBot::ChooseCard(engine::InputState& input) {
  UIGameManager* panels = UIGameManager::Instance.Get();
  UnitsManager* units = UnitsManager::Instance.Get();
  if (!panels || !units || panels->UnitSelectors.empty()) return false;
  // A new card now and then, and whenever none is chosen: mostly fighters, some gunners, few walls.
  if (units->SelectedTemplate && --CardFrames > 0) return false;
  CardFrames = 180 + static_cast<int>(Random() % 240);
  const std::uint64_t roll = Random() % 100;
  const UnitType wanted = roll < 60 ? UnitType::FIGHTER : roll < 92 ? UnitType::GUNNER : UnitType::WALL;
  for (const auto& card : panels->UnitSelectors)
    if (card && card->OfferedType == wanted && card->SelectButton) return Tap(input, &card->SelectButton->transform());
  return false;
}

std::optional<glm::vec2> ExpertBot::DrawPoint() {
  std::optional<glm::vec3> bomb = BombPosition();
  if (!bomb) return std::nullopt;
  // Somewhere on the player's side, a few units short of the bomb, across the field.
  std::uniform_real_distribution<float> across(-12.0f, 12.0f);
  std::uniform_real_distribution<float> behind(4.0f, 14.0f);
  const float x = across(Random);
  return ScreenPointOf({x, 0.0f, bomb->z - behind(Random)});
}

bool ExpertBot::StartStroke(engine::InputState& input) {
  if (!CanAffordChosen()) return false;
  std::optional<glm::vec2> at = DrawPoint();
  if (!at) return false;
  BeginStroke(input, *at);
  StrokeFrames = 8 + static_cast<int>(Random() % 16);
  return true;
}

bool ExpertBot::ContinueStroke(engine::InputState& input) {
  if (--StrokeFrames <= 0) {
    Wait(20 + static_cast<int>(Random() % 60));
    return false;
  }
  std::uniform_real_distribution<float> step(-9.0f, 9.0f);
  // Braces fix the order of the two draws, so every compiler makes the same stroke.
  MoveFinger(input, FingerAt() + glm::vec2{step(Random), step(Random)});
  return true;
}

}  // namespace quorvel
