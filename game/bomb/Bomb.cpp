/*
 * Runs the contest over the bomb: each frame the units in InRange are counted by side, the counts
 * set direction and colours, and reaching a z limit ends the level. TriggerIn and TriggerOut keep
 * the list, and each listed unit's RangeOf points back here, so list and mark have to change
 * together. Start reads the limits from the finish lines, which Update depends on. Once Finished
 * is set, Update does nothing until Reinit.
 */
#include "game/bomb/Bomb.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "game/core/GameManager.h"
#include "game/services/GameSounds.h"
#include "game/ui/UILevelProgress.h"
#include "game/units/Unit.h"

namespace quorvel {

// References that no longer resolve are skipped, so a unit that is gone but still listed carries
// no weight.
Bomb::SideCounts Bomb::CountSides() const {
  SideCounts counts;
  for (const engine::Ref<Unit>& ref : InRange) {
    const Unit* unit = ref.Get();
    if (!unit) continue;
    if (unit->Team == TEAM::PLAYER)
      ++counts.Player;
    else
      ++counts.Ai;
  }
  return counts;
}

void Bomb::Awake() {
  InitialPosition = transform().Position();
  // Room for a battle's worth around the bomb from the start: a crowd closing in mid-fight
  // allocates nothing.
  InRange.reserve(UnitsInRangeRoom);
}

void Bomb::Start() {
  if (GameManager::Instance) {
    PlayerColor = GameManager::Instance->PLAYER_COLOR();
    EnemyColor = GameManager::Instance->ENEMY_COLOR();
    NeutralColor = GameManager::Instance->NEUTRAL_COLOR();
  }
  Progress = 0.5f;
  if (EnemyFinishLine) MaxZ = EnemyFinishLine->Position().z;
  if (PlayerFinishLine) MinZ = PlayerFinishLine->Position().z;
}

void Bomb::Update() {
  if (Finished) return;
  const float z = transform().Position().z;
  // One line at most: with the lines misplaced onto each other the level still ends only once.
  if (z >= MaxZ)
    ReachFinishLine(false);
  else if (z <= MinZ)
    ReachFinishLine(true);
  // After a finish the range has just been emptied, so this call finds no units, turns the colours
  // neutral and leaves the bomb where it is.
  Move();
  // 0 at the player's line, 1 at the enemy's: with lines at -40 and 40, a bomb at z 20 gives 60 /
  // 80 = 0.75.
  Progress = (transform().Position().z - MinZ) / (MaxZ - MinZ);
  if (UILevelProgress::Instance) UILevelProgress::Instance->UpdateLevelProgress(Progress);
}

void Bomb::ReachFinishLine(bool win) {
  ClearRange();
  if (GameManager::Instance) GameManager::Instance->EndLevel(win);
  Finished = true;
}

// Presence decides, not numbers: five units against none move the bomb no faster than one against
// none, and a single opponent stops it.
void Bomb::Move() {
  const SideCounts counts = CountSides();
  float direction = 0;
  if (counts.Player == 0 && counts.Ai == 0) {
    // With nobody in range the body keeps the material it last had; only circle and halo turn
    // neutral.
    SetColors(NeutralColor, HaloNeutralColor);
  } else if (counts.Player == 0) {
    direction = 1;
    SetColors(EnemyColor, HaloEnemyColor);
    SetBodyMaterial(EnemyMaterial);
  } else if (counts.Ai == 0) {
    direction = -1;
    SetColors(PlayerColor, HaloPlayerColor);
    SetBodyMaterial(PlayerMaterial);
  } else {
    SetColors(NeutralColor, HaloNeutralColor);
    SetBodyMaterial(NeutralMaterial);
  }
  // The slide is heard when the bomb sets off, not while it keeps going.
  if (direction != 0 && direction != LastDirection) GameSounds::Play(GameSounds::BOMB_MOVING);
  LastDirection = direction;
  if (direction == 0) return;
  const glm::vec3 position = transform().Position();
  transform().SetPosition(position + glm::vec3(0, 0, direction) * Speed * engine::Time::DeltaTime());
}

void Bomb::SetColors(engine::Color circle, engine::Color halo) {
  if (Circle) Circle->SetColor(circle);
  if (Halo) Halo->SetColor(halo);
}

void Bomb::SetBodyMaterial(const engine::Ref<engine::Material>& material) {
  engine::GameObject* body = BombObject.Get();
  if (!body) return;
  if (RenderedBody.Get() != body || RenderedBodyStamp != body->StructureStamp()) {
    RenderedBody = engine::Ref<engine::GameObject>(body);
    RenderedBodyStamp = body->StructureStamp();
    BodyRenderer = engine::Ref<engine::MeshRenderer>(body->GetComponent<engine::MeshRenderer>());
  }
  // Assigned in place: the list keeps its storage from frame to frame.
  if (engine::MeshRenderer* renderer = BodyRenderer.Get()) renderer->Materials.assign(1, material);
}

// A unit already marked is refused, so it is listed and counted once even if it enters again
// before leaving.
void Bomb::TriggerIn(Unit* unit) {
  if (!unit || unit->IsDead() || IsUnitNearBomb(unit)) return;
  InRange.push_back(unit);
  unit->RangeOf = this;
}

void Bomb::TriggerOut(Unit* unit) {
  if (unit) RemoveUnit(unit);
}

void Bomb::RemoveUnit(Unit* unit) {
  if (!unit) return;
  std::erase(InRange, engine::Ref<Unit>(unit));
  // Only this bomb's own mark is taken off; a unit marked by another bomb keeps that one.
  if (unit->RangeOf == this) unit->RangeOf = nullptr;
}

void Bomb::ClearRange() {
  for (const engine::Ref<Unit>& ref : InRange)
    if (Unit* unit = ref.Get(); unit && unit->RangeOf == this) unit->RangeOf = nullptr;
  InRange.clear();
}

// Takes the marks off so that no listed unit goes on pointing at a destroyed bomb.
void Bomb::OnDestroy() { ClearRange(); }

// Progress is left alone here: the next Update works it out from the restored position.
void Bomb::Reinit() {
  transform().SetPosition(InitialPosition);
  ClearRange();
  if (BombObject) BombObject->SetActive(true);
  SetBodyMaterial(NeutralMaterial);
  Finished = false;
}

void Bomb::HideBomb() {
  if (BombObject) BombObject->SetActive(false);
}

// Goes by majority, unlike Move: three player units against two answer PLAYER here, while Move
// treats the bomb as contested. A tie, an empty range included, answers nothing.
std::optional<TEAM> Bomb::GetCurrentlyWinningTeam() const {
  const SideCounts counts = CountSides();
  if (counts.Player > counts.Ai) return TEAM::PLAYER;
  if (counts.Ai > counts.Player) return TEAM::AI;
  return std::nullopt;
}

bool Bomb::IsUnitNearBomb(const Unit* unit) const { return unit && unit->RangeOf == this; }

}  // namespace quorvel
