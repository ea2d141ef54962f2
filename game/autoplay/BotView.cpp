/*
 * Answers the bots' questions about the game from its live objects and keeps no state of its own.
 * Missing managers, cameras or objects give none, null or false, so callers can ask before the
 * battle scene exists.
 */
#include "game/autoplay/BotView.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/bomb/Bomb.h"
#include "game/units/EnergyManager.h"
#include "game/units/Unit.h"
#include "game/units/UnitsManager.h"

namespace quorvel {

bool Shown(const engine::GameObject* object) { return object && object->activeInHierarchy(); }

// The cast also fails on a null element, which therefore gives none.
std::optional<glm::vec2> ScreenCentre(const engine::Transform* element) {
  const auto* rect = dynamic_cast<const engine::RectTransform*>(element);
  if (!rect) return std::nullopt;
  const glm::vec4 r = rect->LocalRect();
  // The local rectangle is x, y, width, height: (-50, -20, 100, 40) has its centre at (0, 0),
  // which the transform then carries to the screen.
  const glm::vec3 p = rect->TransformPoint({r.x + r.z * 0.5f, r.y + r.w * 0.5f, 0});
  return glm::vec2(p);
}

std::optional<glm::vec2> ScreenPointOf(glm::vec3 world) {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return std::nullopt;
  const glm::vec3 screen = camera->WorldToScreenPoint(world);
  if (screen.z <= 0) return std::nullopt;
  return glm::vec2(screen);
}

std::optional<glm::vec3> BombPosition() {
  UnitsManager* units = UnitsManager::Instance.Get();
  Bomb* bomb = units ? units->GetBomb() : nullptr;
  if (!bomb) return std::nullopt;
  return bomb->transform().Position();
}

Unit* ChosenUnit() {
  UnitsManager* units = UnitsManager::Instance.Get();
  engine::GameObject* chosen = units ? units->SelectedTemplate.Get() : nullptr;
  return chosen ? chosen->GetComponent<Unit>() : nullptr;
}

bool CanAffordChosen() {
  EnergyManager* energy = EnergyManager::Instance.Get();
  Unit* unit = ChosenUnit();
  // Energy equal to the cost is enough.
  return energy && unit && energy->CurrentEnergy >= unit->EnergyCost();
}

}  // namespace quorvel
