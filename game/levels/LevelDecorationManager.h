#pragma once
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/Renderer.h"
#include "engine/sequence/Sequence.h"
#include "game/core/Singleton.h"
#include "game/levels/LevelTheme.h"

namespace engine {
class AsyncOperation;
}  // namespace engine

namespace quorvel {

// Dresses the arena for a level: the theme's floor materials, one of its obstacle layouts, and the
// navigation meshes rebuilt around the obstacles.
class LevelDecorationManager : public Singleton<LevelDecorationManager> {
 public:
  std::vector<engine::Ref<engine::NavMeshSurface>> NavigationSurfaces;
  std::vector<engine::Ref<engine::MeshRenderer>> BaseFloors;
  engine::Ref<engine::MeshRenderer> Battleground;
  engine::Ref<engine::GameObject> ObstaclesInstance;

  template <class V>
  void Fields(V& v) {
    v("navigationSurfaces", NavigationSurfaces);
    v("BaseFloors", BaseFloors);
    v("Battleground", Battleground);
  }

  void Awake() override { SingletonRegister(this); }

  // Themes change every nine levels and cycle through three; the index is clamped to the last theme.
  static LevelTheme* GetTheme(int levelIndex);
  static LevelTheme* GetNextTheme(int levelIndex);
  void GenerateDecoration(int levelIndex);
  void RemoveObstacles();
  // Paints the floors for the stored level.
  void ManageFloorColors();
  std::vector<std::shared_ptr<engine::AsyncOperation>> RecomputeNavMesh();

 private:
  void ManageFloorColors(const LevelTheme& theme);
  engine::Sequence InitNavMesh();
  static LevelTheme* ThemeAt(int index);
};

}  // namespace quorvel
