/*
 * Picks the theme for a level index and applies it in GenerateDecoration: the old obstacles go
 * first, then one random layout is placed, the floors are repainted and the navigation meshes are
 * rebuilt last, so that they take in the new layout. Without a theme the old obstacles are still
 * removed, but nothing else changes.
 */
#include "game/levels/LevelDecorationManager.h"

#include <algorithm>

#include "engine/assets/Instantiate.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/runtime/Random.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ThemeManager.h"

namespace quorvel {

LevelTheme* LevelDecorationManager::ThemeAt(int index) {
  if (!ThemeManager::Instance) return nullptr;
  const auto& themes = ThemeManager::Instance->Themes;
  if (themes.empty()) return nullptr;
  // With two themes, index 2 is clamped to 1, so the last theme serves twice per cycle.
  return themes[std::min<size_t>(static_cast<size_t>(index), themes.size() - 1)].Get();
}

LevelTheme* LevelDecorationManager::GetTheme(int levelIndex) {
  // Integer division gives the run of levels and the remainder cycles it: levels 1 to 8 give 0, 9
  // to 17 give 1, 18 to 26 give 2, and 27 starts again at 0.
  return ThemeAt((levelIndex / LevelManager::LevelsPerTier) % 3);
}

LevelTheme* LevelDecorationManager::GetNextTheme(int levelIndex) {
  return ThemeAt((levelIndex / LevelManager::LevelsPerTier + 1) % 3);
}

void LevelDecorationManager::GenerateDecoration(int levelIndex) {
  RemoveObstacles();
  LevelTheme* theme = GetTheme(levelIndex);
  if (!theme) return;
  if (!theme->Obstacles.empty()) {
    const int pick = engine::Random::Range(0, static_cast<int>(theme->Obstacles.size()));
    if (engine::GameObject* layout = theme->Obstacles[static_cast<size_t>(pick)].Get())
      ObstaclesInstance = &engine::Instantiate(*layout);
  }
  ManageFloorColors(*theme);
  StartSequence(InitNavMesh());
}

void LevelDecorationManager::RemoveObstacles() {
  if (ObstaclesInstance) engine::Destroy(ObstaclesInstance);
}

void LevelDecorationManager::ManageFloorColors() {
  if (LevelTheme* theme = GetTheme(LevelManager::StoredLevel())) ManageFloorColors(*theme);
}

void LevelDecorationManager::ManageFloorColors(const LevelTheme& theme) {
  for (const auto& floor : BaseFloors)
    if (floor) floor->SetMaterials({theme.BaseFloorMaterial});
  if (Battleground) Battleground->SetMaterials({theme.BattlegroundFloorMaterial});
}

std::vector<std::shared_ptr<engine::AsyncOperation>> LevelDecorationManager::RecomputeNavMesh() {
  std::vector<std::shared_ptr<engine::AsyncOperation>> operations;
  for (const auto& surface : NavigationSurfaces) {
    if (!surface) continue;
    if (!surface->HasNavMeshData())
      surface->BuildNavMesh();
    else
      operations.push_back(surface->UpdateNavMesh());
  }
  return operations;
}

engine::Sequence LevelDecorationManager::InitNavMesh() {
  // The returned operations are dropped, so nothing here waits for running updates.
  RecomputeNavMesh();
  co_return;
}

}  // namespace quorvel
