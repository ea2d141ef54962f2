#pragma once
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"
#include "game/core/Singleton.h"
#include "game/levels/LevelManager.h"

namespace quorvel {

class CameraManager;
class LevelDecorationManager;

// Owns the lifecycle of one level: waits for the publisher's kit before the play button shows,
// starts a level, ends it as won or lost when the bomb reaches a finish line, plays the end-of-level
// sequence and hands the result to the screens and the level runner. Holds the team colours.
class GameManager : public Singleton<GameManager> {
 public:
  engine::Ref<engine::GameObject> GameplayHolder;
  engine::Ref<engine::GameObject> EnemyAnimatedBomb;
  engine::Ref<engine::GameObject> EnemyNuclearFX;
  engine::Ref<engine::GameObject> AllyAnimatedBomb;
  engine::Ref<engine::GameObject> AllyNuclearFX;
  engine::Ref<CameraManager> Cameras;
  engine::Ref<LevelDecorationManager> LevelDecoration;

  template <class V>
  void Fields(V& v) {
    v("GameplayHolder", GameplayHolder);
    v("LevelManager", Levels);
    v("EnemyAnimatedBomb", EnemyAnimatedBomb);
    v("EnemyNuclearFX", EnemyNuclearFX);
    v("AllyAnimatedBomb", AllyAnimatedBomb);
    v("AllyNuclearFX", AllyNuclearFX);
    v("cameraManager", Cameras);
    v("levelDecoration", LevelDecoration);
  }

  const engine::Color& PLAYER_COLOR() const { return PlayerColor; }
  const engine::Color& ENEMY_COLOR() const { return EnemyColor; }
  const engine::Color& NEUTRAL_COLOR() const { return NeutralColor; }
  // The level runner; none when the scene has not set it.
  quorvel::LevelManager* LevelManager() const;
  // True from the end of a level until the next one starts.
  bool LevelEnd() const { return Ended; }
  // True from the start of a level until its end: false before the first level and between levels.
  bool LevelRunning() const { return LevelStarted && !Ended; }

  void Awake() override;
  void Start() override;
  void OnDisable() override;

  // The bomb reached a finish line; `win` true means the player won. Spawning stops and every unit
  // of both sides is removed at once; the end-of-level sequence follows.
  void EndLevel(bool win);
  // Plays the stored level: after a win the next one, after a loss the same one again.
  void NextLevel();
  void RetryLevel() {}
  int GetGoldReward(bool levelCompleted) const;
  void AddCoin(int coinToAddNumber);

 private:
  void OnSDKInitialized();
  engine::Sequence LevelEnding(bool win);
  void Unsubscribe();

  engine::Color PlayerColor{0.0f, 0.3726f, 1.0f, 1.0f};
  engine::Color EnemyColor{0.8941f, 0.2862f, 0.2078f, 1.0f};
  engine::Color NeutralColor{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Ref<quorvel::LevelManager> Levels;
  bool Ended = false;
  bool LevelStarted = false;  // a level has been started in this run
  uint64_t SdkHandler = 0;
  bool KitReadyAtCreation = false;
};

}  // namespace quorvel
