/*
 * Tests a full-screen filter that a component on the main camera applies to the rendered picture.
 * The MaskEffectFrame tests run a frame, build the frame description against fake resources and
 * inspect its image pass, while the MaskEffectDraw test renders for real and reads pixels back.
 * Both use the same inverting shader, so the expected output can be worked out by hand from the
 * input colours.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/MaskEffect.h"
#include "tests/render/FakeRenderResources.h"
#include "tests/render/WindowedEngine.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using quorvel::MaskEffect;

namespace {

constexpr const char* INVERT =
    "uniform vec4 Colour;\n"
    "void main() { FragColour = vec4(Colour.rgb - texture(SourceImage, ScreenUv).rgb, 1.0); }\n";

class MaskEffectFrame : public testing_support::EngineTest {
 protected:
  MaskEffectFrame() {
    resources.Shaders["effects/invert.frag"] = INVERT;
    mask.Shader = "effects/invert.frag";
    mask.Tint = {1, 1, 1, 1};
    mask.Emission = 0.25f;
    camera = &GameObject::Create("Camera");
    camera->AddComponent<Camera>();
    effect = &camera->AddComponent<MaskEffect>();
    effect->Mat = &mask;
  }

  // Runs a frame before building, so each call reflects the settings the test has just changed. A
  // null result means that the camera picture gets no image pass.
  const FullscreenMaterial* Pass() {
    Frames(1);
    return Runtime->Service<RenderSystem>().BuildFrame(resources).ImagePass;
  }

  test::FakeRenderResources resources;
  Material mask;
  GameObject* camera;
  MaskEffect* effect;
};

TEST_F(MaskEffectFrame, CameraPictureGoesThroughTheMaterialsShaderWithItsValues) {
  const FullscreenMaterial* pass = Pass();
  ASSERT_TRUE(pass);
  EXPECT_EQ(pass->FragmentSource, INVERT);
  EXPECT_EQ(pass->Vectors.at("Colour"), glm::vec4(1, 1, 1, 1));
  EXPECT_EQ(pass->Floats.at("Emission"), 0.25f);
  EXPECT_TRUE(pass->Floats.contains("Time"));
}

// Each case restores what the previous one broke before breaking something else, so a missing pass
// has a single cause.
TEST_F(MaskEffectFrame, NoPassWithoutAnEnabledEffectOnTheMainCameraOrAShaderToCopyThrough) {
  effect->SetEnabled(false);
  EXPECT_FALSE(Pass()) << "disabled";
  effect->SetEnabled(true);
  effect->Mat = nullptr;
  EXPECT_FALSE(Pass()) << "no material: a plain copy";
  effect->Mat = &mask;
  mask.Shader = "effects/missing.frag";
  EXPECT_FALSE(Pass()) << "a shader that does not load: a plain copy";
  mask.Shader = "effects/invert.frag";
  camera->GetComponent<Camera>()->IsMain = false;
  EXPECT_FALSE(Pass()) << "only the main camera draws";
}

class MaskEffectDraw : public test::WindowedEngineTest {};

TEST_F(MaskEffectDraw, MaskFiltersTheWorldButNotTheInterface) {
  testing_support::TempDir dir;
  testing_support::WriteFile(dir / "effects/invert.frag", INVERT);
  Runtime->Service<AssetDatabase>().SetRoot(dir.Path());
  Material mask;
  mask.Shader = "@effects/invert.frag";
  GameObject& cam = GameObject::Create("Camera");
  cam.AddComponent<Camera>().BackgroundColor = {0.2f, 0.4f, 0.6f, 1.0f};
  cam.AddComponent<MaskEffect>().Mat = &mask;
  GameObject& canvas = GameObject::Create("Canvas", nullptr, std::make_unique<RectTransform>());
  canvas.AddComponent<Canvas>();
  GameObject& corner = GameObject::Create("Corner", &canvas.transform(), std::make_unique<RectTransform>());
  static_cast<RectTransform&>(corner.transform()).SizeDelta = {200, 200};
  // A 200-unit square centred at (-440, 860) covers x from -540 to -340 and y from 760 to 960, the
  // top left corner where pixel (10, 10) is read.
  corner.transform().SetLocalPosition({-440, 860, 0});
  corner.AddComponent<Image>().Tint = {0.2f, 0.4f, 0.6f, 1.0f};

  Frames(1);
  const PixelImage picture = Gpu->ReadPixels();
  const glm::u8vec4 world = picture.At(WIDTH / 2, HEIGHT / 2);
  // The background (0.2, 0.4, 0.6) inverts to (0.8, 0.6, 0.4), which times 255 is (204, 153, 102).
  EXPECT_NEAR(world.r, 204, 2);
  EXPECT_NEAR(world.g, 153, 2);
  EXPECT_NEAR(world.b, 102, 2);
  const glm::u8vec4 ui = picture.At(10, 10);
  // The image has the same colour as the background, so an unfiltered corner keeps 0.2 * 255 = 51
  // in red, where a filtered one would show 204.
  EXPECT_NEAR(ui.r, 51, 2);
  EXPECT_NEAR(ui.b, 153, 2);
  EXPECT_EQ(Gpu->Stats().ImagePass.DrawCalls, 1);
}

}  // namespace
