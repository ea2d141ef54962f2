#pragma once
// The real game booted headless from its own content, as app/main.cpp boots it, and a player's
// finger on it through the engine's input path (touches at screen pixels; a screen canvas's world
// space is screen pixels).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PublisherKit.h"
#include "engine/prefs/PrefStore.h"
#include "engine/runtime/Input.h"
#include "game/core/GameBoot.h"
#include "game/progression/InventoryManager.h"
#include "game/ui/LoadingScreenManager.h"
#include "game/ui/UIManager.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

struct BootOptions {
  std::optional<std::string> Lang;  // none: the device's
  bool LoopbackSound = false;       // sound played into AudioSystem::Captured
  // The publisher's kit has started before the scenes arrive (a slow device: the scene loads take
  // longer than the kit's start-up).
  bool KitReadyFirst = false;
  std::optional<int> StoredLevel = std::nullopt;  // the "LEVEL" a previous run stored before the first boot
};

class BootedGame : public EngineTest {
 protected:
  explicit BootedGame(BootOptions o = {}) : Options(std::move(o)) {
    if (Options.StoredLevel) engine::PrefStore::Open(Data.Path())->SetInt("LEVEL", *Options.StoredLevel);
    Boot();
  }
  // The engine closes the preference database before its folder goes.
  ~BootedGame() override { Runtime.reset(); }

  // The game ends and is started again on the same data folder, as a player relaunches it.
  void Restart() {
    Runtime.reset();
    Runtime = std::make_unique<engine::Engine>(engine::EngineOptions{});
    Boot();
  }

  static engine::Scene& MainScene() { return *engine::SceneManager::GetSceneByBuildIndex(0); }
  static engine::GameObject& Hud(const std::string& path) {
    engine::GameObject* g = MainScene().Find("HUD/" + path);
    EXPECT_NE(g, nullptr) << path;
    return *g;
  }

  // Where a user-interface object lies on the screen: its centre, in pixels.
  static glm::vec2 OnScreen(const engine::GameObject& g) { return glm::vec2(g.transform().Position()); }
  // Where the main camera shows a point of the battlefield, in pixels.
  static glm::vec2 OnScreen(glm::vec3 world) { return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(world)); }

  // A finger down and up again at a screen point, one frame apart.
  void Tap(glm::vec2 at) {
    Runtime->GetInput().QueueTouch(0, engine::TouchPhase::Began, at);
    Frames(1);
    Runtime->GetInput().QueueTouch(0, engine::TouchPhase::Ended, at);
    Frames(1);
  }
  void Tap(const engine::GameObject& g) { Tap(OnScreen(g)); }

  // A finger drawn across battlefield points, `framesPerPoint` frames on each, lifted at the end.
  void Stroke(const std::vector<glm::vec3>& points, int framesPerPoint = 8) {
    for (size_t i = 0; i < points.size(); ++i) {
      Runtime->GetInput().QueueTouch(0, i == 0 ? engine::TouchPhase::Began : engine::TouchPhase::Moved,
                                     OnScreen(points[i]));
      Frames(framesPerPoint);
    }
    Runtime->GetInput().QueueTouch(0, engine::TouchPhase::Ended, OnScreen(points.back()));
    Frames(1);
  }

  // Boots until the battle scene is the active scene and the play button has appeared, then until
  // the loading screen has gone (it catches every finger while it shows).
  void UntilPlayable() {
    Seconds(2.2);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().BuildIndex(), 2);
    ASSERT_TRUE(quorvel::UIManager::Instance && quorvel::UIManager::Instance->ButtonNextLevel->activeSelf());
    ASSERT_TRUE(quorvel::LoadingScreenManager::Instance && quorvel::LoadingScreenManager::Instance->Hidden());
  }

  // Presses the play button; the level starts in the frame of the release.
  void PressPlay() { Tap(*quorvel::UIManager::Instance->ButtonNextLevel); }

  static int Gold() { return quorvel::InventoryManager::Instance->GetResourceAmmount(quorvel::ResourceType::GOLD); }

  TempDir Data;

 private:
  void Boot() {
    if (Options.LoopbackSound) {
      EXPECT_TRUE(Runtime->Service<engine::AudioSystem>().UseLoopback());
    }
    if (Options.KitReadyFirst) engine::Platform::Publisher().Advance(engine::PublisherKit::DefaultStartupDelaySeconds);
    quorvel::BootOptions boot;
    boot.DataFolder = Data.Path();
    boot.Lang = Options.Lang;
    quorvel::BootGame(boot);
  }

  BootOptions Options;
};

}  // namespace testing_support
