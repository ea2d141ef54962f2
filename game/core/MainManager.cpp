/*
 * Swaps game scenes in sequences that wait on the engine's asynchronous loading, while the
 * manager's own scene stays loaded. A change shows the black screen, unloads the current game
 * scene and then hands over to LoadGameScene, which fades the screen out again.
 */
#include "game/core/MainManager.h"

#include "engine/core/SceneManager.h"
#include "game/ui/UIManager.h"

namespace quorvel {

using engine::SceneManager;

void MainManager::Awake() {
  SingletonRegister(this);
  StartSequence(LoadGameScene(DefaultGameScene));
}

void MainManager::LoadScene(GameSceneType sceneType) { StartSequence(ChangeGameScene(sceneType)); }

engine::Sequence MainManager::LoadGameScene(GameSceneType sceneType) {
  std::shared_ptr<engine::AsyncOperation> operation;
  // With more than one scene loaded, the game scene is taken to be there already.
  if (SceneManager::SceneCount() == 1)
    operation = SceneManager::LoadSceneAsync(static_cast<int>(sceneType), SceneManager::LoadMode::Additive);
  // A null operation means that no load was started, and it counts as done so the wait ends.
  auto done = [operation] { return !operation || operation->IsDone(); };
  co_await engine::WaitUntil(done);
  SceneManager::SetActiveScene(SceneManager::GetSceneByBuildIndex(SceneManager::SceneCountInBuildSettings() - 1));
  CurrentGameSceneType = sceneType;
  if (UIManager::Instance) UIManager::Instance->FadeOutBlackScreen();
}

std::shared_ptr<engine::AsyncOperation> MainManager::UnloadGameScene(GameSceneType sceneType) {
  engine::Scene* scene = SceneManager::GetSceneByBuildIndex(static_cast<int>(sceneType));
  if (!scene || !scene->IsLoaded()) return nullptr;
  return SceneManager::UnloadSceneAsync(scene);
}

engine::Sequence MainManager::ChangeGameScene(GameSceneType newSceneType) {
  if (UIManager::Instance) UIManager::Instance->ShowBlackScreen();
  // The manager's own scene becomes active first, so the active scene is not the one being
  // unloaded.
  SceneManager::SetActiveScene(gameObject()->scene());
  std::shared_ptr<engine::AsyncOperation> operation = UnloadGameScene(CurrentGameSceneType);
  auto done = [operation] { return !operation || operation->IsDone(); };
  co_await engine::WaitUntil(done);
  // Loading must wait for the unload: LoadGameScene loads only when SceneCount is 1.
  StartSequence(LoadGameScene(newSceneType));
}

}  // namespace quorvel
