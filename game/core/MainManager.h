#pragma once
#include <memory>

#include "engine/sequence/Sequence.h"
#include "game/core/GameTypes.h"
#include "game/core/Singleton.h"

namespace engine {
class AsyncOperation;
}

namespace quorvel {

// Loads the game scene beside the first scene and keeps track of which one is loaded.
class MainManager : public Singleton<MainManager> {
 public:
  GameSceneType DefaultGameScene = GameSceneType::BATTLESCENE;
  // The game scene last loaded; 0 (no scene) until the first load completes.
  GameSceneType CurrentGameSceneType = static_cast<GameSceneType>(0);

  template <class V>
  void Fields(V& v) {
    v("defaultGameScene", DefaultGameScene);
  }

  void Awake() override;
  // Replaces the loaded game scene by `sceneType`; for buttons.
  void LoadScene(GameSceneType sceneType);

 private:
  engine::Sequence LoadGameScene(GameSceneType sceneType);
  std::shared_ptr<engine::AsyncOperation> UnloadGameScene(GameSceneType sceneType);
  engine::Sequence ChangeGameScene(GameSceneType newSceneType);
};

}  // namespace quorvel
