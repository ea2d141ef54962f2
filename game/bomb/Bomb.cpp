#include "game/bomb/Bomb.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "game/core/GameManager.h"
#include "game/services/GameSounds.h"
#include "game/ui/UILevelProgress.h"
#include "game/units/Unit.h"

namespace quorvel {

Bomb::SideCounts Bomb::CountSides() const {
  SideCounts counts;
  for (const engine::Ref<Unit>& ref : unitsInRange) {
    const Unit* unit = ref.Get();
    if (!unit) continue;
    if (unit->Team == TEAM::PLAYER)
      ++counts.player;
    else
      ++counts.ai;
  }
  return counts;
}

void Bomb::Awake() {
  INITIAL_POSITION = transform().Position();
  // Room for a battle's worth around the bomb from the start: a crowd closing in mid-fight
  // allocates nothing.
  unitsInRange.reserve(UNITS_IN_RANGE_ROOM);
}

void Bomb::Start() {
  if (GameManager::instance) {
    PlayerColor = GameManager::instance->PLAYER_COLOR();
    EnemyColor = GameManager::instance->ENEMY_COLOR();
    NeutralColor = GameManager::instance->NEUTRAL_COLOR();
  }
  currentProgress = 0.5f;
  if (EnemyFinishLine) maxZ = EnemyFinishLine->Position().z;
  if (PlayerFinishLine) minZ = PlayerFinishLine->Position().z;
}

void Bomb::Update() {
  if (reachedFinishLine) return;
  const float z = transform().Position().z;
  // One line at most: with the lines misplaced onto each other the level still ends only once.
  if (z >= maxZ)
    ReachFinishLine(false);
  else if (z <= minZ)
    ReachFinishLine(true);
  Move();
  currentProgress = (transform().Position().z - minZ) / (maxZ - minZ);
  if (UILevelProgress::instance) UILevelProgress::instance->UpdateLevelProgress(currentProgress);
}

void Bomb::ReachFinishLine(bool win) {
  ClearRange();
  if (GameManager::instance) GameManager::instance->EndLevel(win);
  reachedFinishLine = true;
}

void Bomb::Move() {
  const SideCounts counts = CountSides();
  float direction = 0;
  if (counts.player == 0 && counts.ai == 0) {
    SetColors(NeutralColor, HaloNeutralColor);
  } else if (counts.player == 0) {
    direction = 1;
    SetColors(EnemyColor, HaloEnemyColor);
    SetBodyMaterial(EnemyMaterial);
  } else if (counts.ai == 0) {
    direction = -1;
    SetColors(PlayerColor, HaloPlayerColor);
    SetBodyMaterial(PlayerMaterial);
  } else {
    SetColors(NeutralColor, HaloNeutralColor);
    SetBodyMaterial(NeutralMaterial);
  }
  // The slide is heard when the bomb sets off, not while it keeps going.
  if (direction != 0 && direction != lastDirection) GameSounds::Play(GameSounds::BOMB_MOVING);
  lastDirection = direction;
  if (direction == 0) return;
  const glm::vec3 position = transform().Position();
  transform().SetPosition(position + glm::vec3(0, 0, direction) * moveSpeed * engine::Time::DeltaTime());
}

void Bomb::SetColors(engine::Color circle, engine::Color halo) {
  if (Circle) Circle->SetColor(circle);
  if (Halo) Halo->SetColor(halo);
}

void Bomb::SetBodyMaterial(const engine::Ref<engine::Material>& material) {
  if (!BombObject) return;
  // Assigned in place: the list keeps its storage from frame to frame.
  if (auto* renderer = BombObject->GetComponent<engine::MeshRenderer>()) renderer->materials.assign(1, material);
}

void Bomb::TriggerIn(Unit* unit) {
  if (!unit || unit->IsDead() || IsUnitNearBomb(unit)) return;
  unitsInRange.push_back(unit);
  unit->rangeOf = this;
}

void Bomb::TriggerOut(Unit* unit) {
  if (unit) RemoveUnit(unit);
}

void Bomb::RemoveUnit(Unit* unit) {
  if (!unit) return;
  std::erase(unitsInRange, engine::Ref<Unit>(unit));
  if (unit->rangeOf == this) unit->rangeOf = nullptr;
}

void Bomb::ClearRange() {
  for (const engine::Ref<Unit>& ref : unitsInRange)
    if (Unit* unit = ref.Get(); unit && unit->rangeOf == this) unit->rangeOf = nullptr;
  unitsInRange.clear();
}

void Bomb::OnDestroy() { ClearRange(); }

void Bomb::Reinit() {
  transform().SetPosition(INITIAL_POSITION);
  ClearRange();
  if (BombObject) BombObject->SetActive(true);
  SetBodyMaterial(NeutralMaterial);
  reachedFinishLine = false;
}

void Bomb::HideBomb() {
  if (BombObject) BombObject->SetActive(false);
}

std::optional<TEAM> Bomb::GetCurrentlyWinningTeam() const {
  const SideCounts counts = CountSides();
  if (counts.player > counts.ai) return TEAM::PLAYER;
  if (counts.ai > counts.player) return TEAM::AI;
  return std::nullopt;
}

bool Bomb::IsUnitNearBomb(const Unit* unit) const { return unit && unit->rangeOf == this; }

}  // namespace quorvel
