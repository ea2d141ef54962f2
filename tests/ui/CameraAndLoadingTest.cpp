#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/CameraManager.h"
#include "game/ui/CanvasCameraRotator.h"
#include "game/ui/LoadingScreenManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace quorvel;

using Presentation = testing_support::EngineTest;

TEST_F(Presentation, CameraEasesBackHomeOrTrailsItsTargetAlongZ) {
  GameObject& cameraObject = GameObject::Create("Camera", nullptr);
  cameraObject.transform().SetPosition({0, 30, -40});
  auto& camera = cameraObject.AddComponent<CameraManager>();
  cameraObject.transform().SetPosition({10, 30, -40});
  Frames(1);
  // One frame closes 6 x 1/60 = a tenth of the way.
  EXPECT_NEAR(cameraObject.transform().Position().x, 9.0f, 1e-4f);

  GameObject& bomb = GameObject::Create("Bomb", nullptr);
  bomb.transform().SetPosition({3, 0, 100});
  camera.Target = &bomb.transform();
  Seconds(3);
  const glm::vec3 p = cameraObject.transform().Position();
  EXPECT_NEAR(p.z, 70.0f, 0.01f);
  EXPECT_NEAR(p.y, 30.0f, 1e-4f);
  EXPECT_NEAR(p.x, 9.0f, 1e-4f);  // only z follows the target

  Destroy(&bomb);
  Frames(1);           // gone at the end of this frame
  Runtime->Step(0.3);  // 6 x 0.3 clamps to 1: all of the way home in one frame  // 6 x 1 clamps to 1: all of the way
                       // home in one frame
  EXPECT_NEAR(glm::distance(cameraObject.transform().Position(), glm::vec3(0, 30, -40)), 0.0f, 1e-4f);
}

TEST_F(Presentation, WorldCanvasTakesTheCameraPitchAndWaitsForACamera) {
  GameObject& unit = GameObject::Create("Unit", nullptr);
  GameObject& bar = GameObject::Create("Bar", &unit.transform(), std::make_unique<RectTransform>());
  auto& canvas = bar.AddComponent<Canvas>();
  canvas.Mode = Canvas::RenderMode::WorldSpace;
  bar.AddComponent<CanvasCameraRotator>();
  const glm::quat before = bar.transform().Rotation();
  Frames(3);  // no main camera: the canvas keeps its rotation
  EXPECT_EQ(bar.transform().Rotation(), before);

  GameObject& cameraObject = GameObject::Create("Main Camera", nullptr);
  cameraObject.AddComponent<Camera>();
  cameraObject.transform().SetEulerAngles({35, 0, 0});
  Frames(2);  // one frame to find the camera, one to turn
  EXPECT_NEAR(bar.transform().EulerAngles().x, 35.0f, 0.01f);

  // Whichever of the two turns, the canvas keeps the camera's pitch as it is now.
  struct Turn {
    float cameraPitch, unitYaw;
  };
  for (const Turn t : {Turn{35, 40}, Turn{50, 40}, Turn{50, 90}, Turn{20, 90}}) {
    cameraObject.transform().SetEulerAngles({t.cameraPitch, 0, 0});
    unit.transform().SetEulerAngles({0, t.unitYaw, 0});
    Frames(1);
    EXPECT_NEAR(bar.transform().EulerAngles().x, t.cameraPitch, 0.01f) << "unit turned to " << t.unitYaw;
  }
}

TEST_F(Presentation, LoadingBarFillsInTwoSecondsThenHidesAndShowStartsAgain) {
  GameObject& screen = GameObject::Create("Loading", nullptr);
  auto& loading = screen.AddComponent<LoadingScreenManager>();
  GameObject& child = GameObject::Create("Bar", &screen.transform());
  loading.ProgressBar = &child.AddComponent<Slider>();
  loading.PercentageText = &GameObject::Create("Percent", &screen.transform()).AddComponent<Text>();
  child.SetActive(false);
  Frames(1);
  EXPECT_TRUE(child.activeSelf());  // shown before the first frame
  Seconds(1.0 - testing_support::FRAME);
  EXPECT_EQ(loading.PercentageText->GetText(), "50 %");
  Seconds(1.1);
  EXPECT_TRUE(loading.Hidden());
  EXPECT_FALSE(child.activeSelf());
  EXPECT_EQ(loading.PercentageText->GetText(), "100 %");
  loading.Show();
  EXPECT_EQ(loading.ProgressBar->Value(), 0.0f);
  EXPECT_TRUE(child.activeSelf());
  Frames(1);
  EXPECT_GT(loading.ProgressBar->Value(), 0.0f);
}
