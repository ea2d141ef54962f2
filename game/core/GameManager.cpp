#include "game/core/GameManager.h"

#include "engine/platform/Haptics.h"
#include "engine/platform/Platform.h"
#include "game/levels/LevelManager.h"
#include "game/units/UnitsManager.h"

namespace quorvel {

quorvel::LevelManager* GameManager::LevelManager() const { return levelManager.Get(); }

void GameManager::EndLevel(bool /*win*/) {
  levelEnd = true;
  // The computer's spawning stops at once.
  if (levelManager) levelManager->StopAllSequences();
  if (UnitsManager::instance) UnitsManager::instance->RemoveAllUnits();
  engine::Platform::Haptic().Medium();
}

}  // namespace quorvel
