// The render system drawing small scenes through the real renderer, offscreen.
#include "tests/render/WindowedEngine.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

class RenderSystemDraw : public test::WindowedEngineTest {
 protected:
  void SetUp() override {
    WindowedEngineTest::SetUp();
    if (HasFatalFailure()) return;
    GameObject& cam = GameObject::Create("Camera");
    cam.transform().SetPosition({0, 4, -8});
    cam.transform().LookAt({0, 0, 0});
    camera = &cam.AddComponent<Camera>();
    camera->BackgroundColor = {0, 0, 0, 1};
    canvas = &GameObject::Create("Canvas", nullptr, std::make_unique<RectTransform>());
    canvas->AddComponent<Canvas>();
  }

  // An element of the 1080x1920 canvas (a quarter of a pixel per unit here), `at` units from the centre.
  GameObject& Element(glm::vec2 size, glm::vec2 at) {
    GameObject& g = GameObject::Create("Element", &canvas->transform(), std::make_unique<RectTransform>());
    static_cast<RectTransform&>(g.transform()).SizeDelta = size;
    g.transform().SetLocalPosition({at, 0});
    return g;
  }

  Camera* camera = nullptr;
  GameObject* canvas = nullptr;
};

TEST_F(RenderSystemDraw, SceneAndInterfaceReachTheScreen) {
  Material red;
  red.Tint = {1, 0, 0, 1};
  red.Unlit = true;
  GameObject& cube = GameObject::Create("Cube");
  cube.transform().SetLocalScale(glm::vec3(2.0f));
  cube.AddComponent<MeshRenderer>().Materials = {Ref<Material>(&red)};
  Element({200, 200}, {-400, 800}).AddComponent<Image>().Tint = {0, 0, 1, 1};
  Text& label = Element({800, 200}, {0, -600}).AddComponent<Text>();
  label.SetText("QUORVEL");
  label.FontSize = 120;

  Frames(1);
  const PixelImage picture = Gpu->ReadPixels();
  const glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
  EXPECT_EQ(picture.At(static_cast<int>(centre.x), HEIGHT - static_cast<int>(centre.y)), glm::u8vec4(255, 0, 0, 255));
  // The image's centre: 100 pixels left of the middle and 200 above it, at a quarter pixel per unit.
  EXPECT_EQ(picture.At(35, 40), glm::u8vec4(0, 0, 255, 255));
  int lit = 0;
  for (int y = 375; y < 405; ++y)
    for (int x = 60; x < 210; ++x) lit += picture.At(x, y).g > 128;
  EXPECT_GT(lit, 100) << "the label's glyphs";
  EXPECT_EQ(Gpu->Stats().SkippedTexts, 0);
}

TEST_F(RenderSystemDraw, GroundSeenFromAboveByAnEngineCameraIsDrawnLitAndShadowed) {
  // The engine's cameras look along their +z, which mirrors the view: the faces towards the camera
  // must still be the ones drawn.
  Material grass;
  grass.Tint = {0.2f, 0.8f, 0.2f, 1.0f};
  GameObject& ground = GameObject::Create("Ground");
  MeshRenderer& plane = ground.AddComponent<MeshRenderer>();
  plane.Mesh = "Plane";
  plane.Materials = {Ref<Material>(&grass)};
  plane.CastShadows = false;
  GameObject& box = GameObject::Create("Box");
  box.transform().SetPosition({0, 1, 0});
  box.transform().SetLocalScale(glm::vec3(2.0f));
  box.AddComponent<MeshRenderer>();
  GameObject& sun = GameObject::Create("Sun");
  sun.transform().SetEulerAngles({60, 20, 0});
  sun.AddComponent<Light>();

  Frames(1);
  const PixelImage picture = Gpu->ReadPixels();
  const glm::vec3 near = camera->WorldToScreenPoint({0, 0, -4});
  const glm::u8vec4 grassPixel = picture.At(static_cast<int>(near.x), HEIGHT - static_cast<int>(near.y));
  EXPECT_GT(grassPixel.g, 100);
  EXPECT_LT(grassPixel.r, grassPixel.g / 2);
  // The box's top face, lit from above, is brighter than its face away from the sun.
  const glm::vec3 top = camera->WorldToScreenPoint({0, 2, 0.5f});
  EXPECT_GT(picture.At(static_cast<int>(top.x), HEIGHT - static_cast<int>(top.y)).r, 150);
  EXPECT_GT(Gpu->Stats().Shadow.DrawCalls, 0);
}

TEST_F(RenderSystemDraw, UnchangedOrFadingTextsAreDrawnOnce) {
  GameObject& panel = Element({800, 200}, {0, 0});
  CanvasGroup& group = panel.AddComponent<CanvasGroup>();
  Text& label = panel.AddComponent<Text>();
  label.SetText("Level 1");
  Frames(10);
  EXPECT_EQ(Gpu->Texts().Stats().Rasterisations, 1);
  for (int i = 0; i < 10; ++i) {
    group.Alpha = 1.0f - 0.1f * static_cast<float>(i);
    Frames(1);
  }
  EXPECT_EQ(Gpu->Texts().Stats().Rasterisations, 1) << "fading reuses the drawn text";
  label.SetText("Level 2");
  Frames(3);
  EXPECT_EQ(Gpu->Texts().Stats().Rasterisations, 2);
}

}  // namespace
}  // namespace engine
