#pragma once
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/platform/AnalyticsReport.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PublisherKit.h"
#include "engine/platform/headless/InputScript.h"
#include "engine/platform/headless/RecordingHapticBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "game/bomb/Bomb.h"
#include "game/core/GameManager.h"
#include "game/core/GameRegistration.h"
#include "game/progression/UnitsProgressionManager.h"
#include "game/units/EnergyManager.h"
#include "game/units/PlayerUnitInstantiator.h"
#include "game/units/Unit.h"
#include "game/units/UnitInstantiator.h"
#include "game/units/UnitsManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Fields.h"
#include "tests/support/Spawner.h"
#include "tests/support/TestUnit.h"

namespace testing_support {

// What every battle fixture holds: the managers a unit talks to, and a spawner that creates units
// as the game does.
class BattleBase : public EngineTest {
 protected:
  quorvel::UnitsManager* Units = nullptr;
  quorvel::EnergyManager* Energy = nullptr;
  quorvel::Bomb* LevelBomb = nullptr;
  Spawner* UnitSpawner = nullptr;
};

// A battle without arena: the managers a unit talks to, the bomb at the origin between finish lines
// at z = -40 and z = 40, and the real unit templates and level records. With no navigation mesh the
// units stand where they are put, which is what targeting and damage need.
class BattleWithoutArena : public BattleBase {
 protected:
  BattleWithoutArena() {
    quorvel::RegisterGameTypes();
    Runtime->Service<engine::PreferenceService>().Use(engine::PrefStore::Open(PrefsFolder.Path()));
    using engine::GameObject;
    Progression = &GameObject::Create("Progression").AddComponent<quorvel::UnitsProgressionManager>();
    Energy = &GameObject::Create("Energy").AddComponent<quorvel::EnergyManager>();
    GameObject& playerLine = GameObject::Create("PlayerFinishLine");
    playerLine.transform().SetPosition({0, 0, -40});
    GameObject& enemyLine = GameObject::Create("EnemyFinishLine");
    enemyLine.transform().SetPosition({0, 0, 40});
    GameObject& bombObject = GameObject::Create("Bomb");
    bombObject.SetActive(false);
    LevelBomb = &bombObject.AddComponent<quorvel::Bomb>();
    SetField(*LevelBomb, "PlayerFinishLine", engine::Ref<engine::Transform>(&playerLine.transform()));
    SetField(*LevelBomb, "EnemyFinishLine", engine::Ref<engine::Transform>(&enemyLine.transform()));
    // The bomb stays put in these tests unless a test moves it: the units' rules read where it is.
    SetField(*LevelBomb, "MoveSpeed", 0.0f);
    bombObject.SetActive(true);
    GameObject& unitsObject = GameObject::Create("Units");
    unitsObject.SetActive(false);
    Units = &unitsObject.AddComponent<quorvel::UnitsManager>();
    SetField(*Units, "Bomb", engine::Ref<quorvel::Bomb>(LevelBomb));
    unitsObject.SetActive(true);
    UnitSpawner = &GameObject::Create("Spawner").AddComponent<Spawner>();
    Energy->CurrentEnergy = Energy->MaxEnergy();
  }

  // Walkable ground: a plane of `width` (x) by `length` (z) centred on `centre`, built into the
  // navigation mesh at once.
  void Ground(glm::vec3 centre = {0, 0, 0}, float width = 30, float length = 90) {
    engine::GameObject& arena = engine::GameObject::Create("Ground");
    arena.transform().SetPosition(centre);
    arena.transform().SetLocalScale({width / 10, 1, length / 10});
    arena.AddComponent<engine::MeshRenderer>().Mesh = "Plane";
    ASSERT_TRUE(arena.AddComponent<engine::NavMeshSurface>().BuildNavMesh());
  }

  engine::GameObject& Template(const std::string& name) {
    return Runtime->Service<engine::AssetDatabase>().LoadTemplate("Units/Templates/" + name + ".json");
  }

  // A unit of the template at `position`; `level` absent: the player's level of the type.
  template <class T = quorvel::Unit>
  T& Spawn(const std::string& templateName, quorvel::TEAM team, glm::vec3 position,
           std::optional<int> level = std::nullopt) {
    Energy->CurrentEnergy = Energy->MaxEnergy();
    quorvel::Unit* unit = UnitSpawner->CreateUnit(position, team, &Template(templateName), level);
    EXPECT_NE(unit, nullptr) << templateName;
    T* typed = dynamic_cast<T*>(unit);
    EXPECT_NE(typed, nullptr) << templateName;
    return *typed;
  }
  quorvel::Unit& Player(const std::string& kind, glm::vec3 position, std::optional<int> level = std::nullopt) {
    return Spawn("Player" + kind, quorvel::TEAM::PLAYER, position, level);
  }
  quorvel::Unit& Enemy(const std::string& kind, glm::vec3 position, std::optional<int> level = 1) {
    return Spawn("Enemy" + kind, quorvel::TEAM::AI, position, level);
  }

  // The animator of the unit's visible tier.
  static engine::Animator& AnimatorOf(const quorvel::Unit& unit) {
    engine::Animator* animator = unit.gameObject()->GetComponentInChildren<engine::Animator>();
    EXPECT_NE(animator, nullptr);
    return *animator;
  }
  static float Velocity(const quorvel::Unit& unit) { return AnimatorOf(unit).GetFloat("Velocity"); }

  // Enough time for a computer unit to become ready.
  void UntilReady() { Seconds(1.3); }

  TempDir PrefsFolder;
  quorvel::UnitsProgressionManager* Progression = nullptr;
};

// The test battle (assets/scenes/TestBattle.json) loaded headless: a 40 by 120 ground on
// "SpawnArea" with its navigation mesh built, the camera, the managers, the drawing input, and the
// bomb at the origin between the player's line (at negative z) and the computer's (at positive z), as
// the bomb template places them. A scripted
// finger draws through the engine's real input path; computer units come through CreateUnit as the
// level runner makes them.
class BattleFixture : public BattleBase {
 protected:
  BattleFixture() {
    quorvel::RegisterGameTypes();
    engine::SceneManager::SetBuildList({"scenes/TestBattle.json"});
    engine::SceneManager::LoadScene(0);
    Units = quorvel::UnitsManager::Instance.Get();
    Energy = quorvel::EnergyManager::Instance.Get();
    Game = quorvel::GameManager::Instance.Get();
    LevelBomb = Units ? Units->GetBomb() : nullptr;
    MainCamera = engine::Camera::Main();
    engine::GameObject* managers = engine::SceneManager::GetActiveScene().Find("Managers");
    DrawInput = managers ? managers->GetComponentInChildren<quorvel::PlayerUnitInstantiator>() : nullptr;
    engine::GameObject* ground = engine::SceneManager::GetActiveScene().Find("Ground");
    EXPECT_TRUE(ground && ground->GetComponent<engine::NavMeshSurface>()->BuildNavMesh());
    UnitSpawner = &engine::GameObject::Create("Spawner", nullptr).AddComponent<Spawner>();
    engine::GameObject* holder = engine::SceneManager::GetActiveScene().Find("Units");
    SetField(*UnitSpawner, "UnitsHolder", engine::Ref<engine::Transform>(&holder->transform()));
    Play(0);
    Energy->Init();
  }

  // Game seconds for a side holding the bomb alone to slide it from its start to either line, with
  // room for the walk there and a few seconds of fighting.
  double SecondsToALine() const {
    const float far = std::max(-LineZ("PlayerFinishLine"), LineZ("EnemyFinishLine"));
    return 1.5 * far / LevelBomb->MoveSpeed() + 10.0;
  }
  // The z of one of the bomb's finish lines.
  static float LineZ(const std::string& line) {
    engine::GameObject* found = engine::SceneManager::GetActiveScene().Find("BombField/" + line);
    EXPECT_TRUE(found) << line;
    return found ? found->transform().Position().z : 0.0f;
  }

  // Where the main camera sees a world point, in screen pixels.
  glm::vec2 ScreenPoint(glm::vec3 world) const { return glm::vec2(MainCamera->WorldToScreenPoint(world)); }

  // A stroke of finger 0 over ground points: down on the first at the next frame, on to the next
  // point every `step` seconds, lifted on the last.
  void Stroke(const std::vector<glm::vec3>& points, double step = FRAME) {
    std::string text;
    const double start = Runtime->GetClock().Time + FRAME;
    for (size_t i = 0; i < points.size(); ++i) {
      const glm::vec2 p = ScreenPoint(points[i]);
      const char* kind = i == 0 ? "down" : "move";
      text += Line(start + step * static_cast<double>(i), kind, p);
      if (i + 1 == points.size()) text += Line(start + step * static_cast<double>(i + 1), "up", p);
    }
    std::string error;
    Script = engine::InputScript::Parse(text, "stroke", error);
    ASSERT_TRUE(Script) << error;
  }

  // Steps `seconds` of game time (at least one frame), feeding the finger's script frame by frame.
  void Play(double seconds) {
    const double end = Runtime->GetClock().Time + seconds;
    do {
      if (Script) Script->Feed(Runtime->GetInput(), Runtime->GetClock().Time + FRAME);
      Runtime->Step(FRAME);
    } while (Runtime->GetClock().Time + 1e-9 < end);
  }
  void PlayFrames(int n) {
    for (int i = 0; i < n; ++i) Play(0);
  }

  // A computer unit of `type` at `at`, as the level runner creates it.
  quorvel::Unit* SpawnComputer(quorvel::UnitType type, glm::vec3 at, int level = 1) {
    return UnitSpawner->CreateUnit(at, quorvel::TEAM::AI, Units->FindUnitTemplate(type, quorvel::TEAM::AI), level);
  }

  // Reports of one kind that the publisher's kit received: the level's result shows here.
  size_t Reports(engine::AnalyticsEvent event) const {
    size_t n = 0;
    for (const engine::AnalyticsReport& r : engine::Platform::Publisher().Reports()) n += r.Event == event;
    return n;
  }

  size_t MediumPulses() const {
    size_t n = 0;
    for (engine::HapticPulse p : Runtime->Service<engine::PlatformServices>().Recorder()->Pulses())
      n += p == engine::HapticPulse::Medium;
    return n;
  }

  quorvel::GameManager* Game = nullptr;
  quorvel::PlayerUnitInstantiator* DrawInput = nullptr;
  engine::Camera* MainCamera = nullptr;
  std::optional<engine::InputScript> Script;

 private:
  static std::string Line(double time, const char* kind, glm::vec2 p) {
    char line[96];
    std::snprintf(line, sizeof line, "%.6f %s 0 %.3f %.3f\n", time, kind, p.x, p.y);
    return line;
  }
};

}  // namespace testing_support
