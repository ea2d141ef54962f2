/*
 * Loads the spawn patterns, starts and completes levels, and spawns the computer's units over
 * time. Awake takes the stored index; PlayLevel dresses the arena, fixes the table row and starts
 * SpawnUnits, which turns each bunch into points through DrawSpawnPoints and each point into a
 * unit through SpawnAI. CompleteLevel moves the index on and stores it, but does not start the
 * next level itself.
 */
#include "game/levels/LevelManager.h"

#include <algorithm>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PublisherKit.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Random.h"
#include "game/bomb/Bomb.h"
#include "game/core/GameManager.h"
#include "game/levels/LevelDecorationManager.h"
#include "game/ui/OnboardingManager.h"
#include "game/units/UnitsManager.h"

namespace quorvel {

using engine::PlayerPrefs;

int LevelManager::StoredLevel() { return PlayerPrefs::GetIntInRange(LevelPpref, 1, 1, MaxLevelIndex); }

void LevelManager::Awake() {
  LevelIndex = StoredLevel();
  for (int n = 2; n <= 7; ++n) {
    const std::string folder = "Units/Patterns/" + std::to_string(n);
    UnitPatterns[n] = engine::Resources::LoadAll<engine::GameObject>(folder);
    // The table and the refill use every size from 2 to 7: the game does not start without one.
    if (UnitPatterns[n].empty())
      throw engine::ContentError("Resources/" + folder, "", "no spawn pattern for a bunch of " + std::to_string(n));
  }
}

void LevelManager::PlayLevel() {
  if (LevelDecoration) LevelDecoration->GenerateDecoration(LevelIndex);
  // Set before the sequence starts, because SpawnUnits and AILevelOf read the row through this
  // pointer.
  CurrentLevel = &GetCurrentLevel();
  engine::Platform::Publisher().ReportLevelStarted(LevelIndex);
  StartSequence(SpawnUnits());
}

void LevelManager::CompleteLevel() {
  // At 999999 the minimum keeps the index where it is. CurrentLevel still points at the row just
  // played until the next PlayLevel.
  LevelIndex = std::min(LevelIndex + 1, MaxLevelIndex);
  PlayerPrefs::SetInt(LevelPpref, LevelIndex);
  PlayerPrefs::Save();
  if (LevelDecoration) LevelDecoration->RemoveObstacles();
}

std::vector<glm::vec3> LevelManager::DrawSpawnPoints(int numberOfUnitsToSpawn) {
  std::vector<glm::vec3> points;
  // Looked up with find because operator[] would insert an empty entry for an unknown size.
  auto it = UnitPatterns.find(numberOfUnitsToSpawn);
  if (it == UnitPatterns.end() || it->second.empty()) return points;
  const auto& patterns = it->second;
  const int pick = engine::Random::Range(0, static_cast<int>(patterns.size()));
  engine::Transform& pattern = patterns[static_cast<size_t>(pick)]->transform();
  const float z = AISpawn ? AISpawn->Position().z : 0.0f;
  for (size_t i = 0; i < pattern.ChildCount(); ++i) {
    const glm::vec3 p = pattern.GetChild(i)->Position();
    // A child at (1, 0, 5) with the spawn at z 20 gives (1, 0, 20).
    points.push_back({p.x, p.y, z});
  }
  return points;
}

int LevelManager::AILevelOf(UnitType type) const {
  for (const auto& [t, level] : CurrentLevel->unitLevels())
    if (t == type) return level;
  return 0;
}

void LevelManager::SpawnAI(UnitType type, glm::vec3 point) {
  engine::GameObject* unitTemplate =
      UnitsManager::Instance ? UnitsManager::Instance->FindUnitTemplate(type, TEAM::AI) : nullptr;
  CreateUnit(point, TEAM::AI, unitTemplate, AILevelOf(type));
}

engine::Sequence LevelManager::SpawnUnits() {
  if (LevelIndex == 1 && OnboardingManager::Instance) OnboardingManager::Instance->StartOnboarding();
  co_await engine::WaitSeconds(DelayBeforeFirstSpawn);
  for (const auto& [type, count] : CurrentLevel->unitsToInstantiate()) {
    for (glm::vec3 point : DrawSpawnPoints(count)) {
      SpawnAI(type, point);
      co_await engine::WaitSeconds(DelayBetweenUnitSpawns);
    }
    co_await engine::WaitSeconds(engine::Random::Range(MinDelayBetweenBunchOfUnits, MaxDelayBetweenBunchOfUnits));
    // Holds back the next bunch until the player's side is winning the bomb; while there is no
    // bomb or no units manager the wait goes on. After the last bunch it also delays the refill
    // below.
    co_await engine::WaitUntil([] {
      Bomb* bomb = UnitsManager::Instance ? UnitsManager::Instance->GetBomb() : nullptr;
      return bomb && bomb->GetCurrentlyWinningTeam() == TEAM::PLAYER;
    });
  }
  // Levels 1 to 3 stop spawning after the table's bunches; from level 4 on, the loop below adds
  // more.
  if (LevelIndex < 4) co_return;
  for (;;) {
    if (GameManager::Instance && GameManager::Instance->LevelEnd()) co_return;
    // Refills with fighters only, whatever the table lists, and only while two or fewer computer
    // units are left; with three, this pass just waits.
    if (UnitsManager::Instance && UnitsManager::Instance->AIUnits().size() <= 2) {
      const int n = engine::Random::Range(2, 4);
      for (glm::vec3 point : DrawSpawnPoints(n)) {
        SpawnAI(UnitType::FIGHTER, point);
        co_await engine::WaitSeconds(DelayBetweenUnitSpawns);
      }
    }
    co_await engine::WaitSeconds(engine::Random::Range(MinDelayBetweenBunchOfUnits, MaxDelayBetweenBunchOfUnits));
  }
}

}  // namespace quorvel
