#pragma once
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"
#include "game/levels/LevelManager.h"

namespace quorvel {

// Owns the lifecycle of one level: ends it as won or lost when the bomb reaches a finish line, and
// holds the team colours that the bomb and other views read.
class GameManager : public Singleton<GameManager> {
 public:
  template <class V>
  void Fields(V& v) {
    v("LevelManager", levelManager);
  }

  const engine::Color& PLAYER_COLOR() const { return playerColor; }
  const engine::Color& ENEMY_COLOR() const { return enemyColor; }
  const engine::Color& NEUTRAL_COLOR() const { return neutralColor; }
  // The level runner; none when the scene has not set it.
  quorvel::LevelManager* LevelManager() const;
  // True from the end of a level until the next one starts.
  bool LevelEnd() const { return levelEnd; }

  void Awake() override { SingletonRegister(this); }
  // The bomb reached a finish line; `win` true means the player won. Spawning stops and every unit
  // of both sides is removed at once.
  void EndLevel(bool win);

 private:
  engine::Color playerColor{0.0f, 0.3726f, 1.0f, 1.0f};
  engine::Color enemyColor{0.8941f, 0.2862f, 0.2078f, 1.0f};
  engine::Color neutralColor{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Ref<quorvel::LevelManager> levelManager;
  bool levelEnd = false;
};

}  // namespace quorvel
