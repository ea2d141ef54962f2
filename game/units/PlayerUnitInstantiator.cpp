/*
 * Checks touch, interface and level state each frame, then casts a ray from the main camera
 * through the pointer and has CreateUnit place the selected template at the hit point.
 * LatestInstances collects the objects drawn during a stroke and is emptied on release.
 */
#include "game/units/PlayerUnitInstantiator.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Time.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameManager.h"
#include "game/services/GameSounds.h"
#include "game/ui/OnboardingManager.h"
#include "game/units/Unit.h"
#include "game/units/UnitsManager.h"

namespace quorvel {

using engine::Input;

void PlayerUnitInstantiator::Update() {
  // A mouse alone never draws: the first test needs a finger on the screen.
  const bool drawing = Input::TouchCount() > 0 &&
                       !engine::EventSystem::IsPointerOverGameObject(Input::GetTouch(0).FingerId) &&
                       Input::GetMouseButton(0) && GameManager::Instance && !GameManager::Instance->LevelEnd();
  // True also covers tries that drew nothing, such as one made while the spawn delay runs; only a
  // forbidden surface ends the frame here.
  if (drawing && !TryDrawUnit()) return;
  if (Input::GetMouseButtonUp(0)) LatestInstances.clear();
}

bool PlayerUnitInstantiator::TryDrawUnit() {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return true;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(camera->ScreenPointToRay(Input::MousePosition()), hit)) return true;
  if (!hit.HitObject) return false;
  const int layer = hit.HitObject->Layer();
  // The Unit layer passes too, so a stroke can draw over units of earlier strokes; those of this
  // stroke are refused further down.
  if (layer != engine::LayerMask::NameToLayer("Unit") && layer != engine::LayerMask::NameToLayer("SpawnArea"))
    return false;

  const float now = engine::Time::Now();
  if (!(now > LastUnitInstantiationTime + DelayBetweenUnitSpawns)) return true;
  UnitsManager* registry = UnitsManager::Instance.Get();
  engine::GameObject* chosen = registry ? registry->SelectedTemplate.Get() : nullptr;
  if (!chosen) return true;
  // The finger resting on a unit of this stroke draws nothing more onto it.
  if (std::find(LatestInstances.begin(), LatestInstances.end(), hit.HitObject.Get()) != LatestInstances.end())
    return true;
  Unit* unit = CreateUnit(hit.Point, TEAM::PLAYER, chosen);
  if (!unit) return true;
  if (OnboardingManager::Instance) OnboardingManager::Instance->UnitsDrawn = true;
  GameSounds::Play(GameSounds::UNIT_DRAWN);
  LatestInstances.push_back(unit->gameObject());
  engine::Platform::Haptic().Medium();
  // Set only once a unit exists: when CreateUnit gives none, the next frame may try again without
  // waiting out the delay.
  LastUnitInstantiationTime = now;
  return true;
}

}  // namespace quorvel
