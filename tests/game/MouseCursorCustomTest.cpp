/*
 * Tests a custom mouse pointer that hides the system one, follows the mouse and plays an animation
 * on each click. The PointerTest cases queue mouse input, run frames and then look at the
 * pointer's transform and animation. PointerDraw loads the shipped pointer template instead and
 * checks the pixels drawn around its tip, as well as what a raycast at the tip hits.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Application.h"
#include "engine/runtime/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameRegistration.h"
#include "game/ui/MouseCursorCustom.h"
#include "tests/render/WindowedEngine.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using quorvel::MouseCursorCustom;

namespace {

// A pointer under a screen canvas with a one-second click animation that grows it from 1 to 2.
class PointerTest : public testing_support::EngineTest {
 protected:
  PointerTest() {
    Screen::SetSize(540, 960);
    clip.Clip = AnimationClip::Parse(R"({"length": 1, "tracks": [{"part": ".",
        "scale": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [2, 2, 2]}]}]})",
                                     "click");
    GameObject& canvas = GameObject::Create("Canvas", nullptr, std::make_unique<RectTransform>());
    canvas.AddComponent<Canvas>().SortingOrder = 100;
    pointer = &GameObject::Create("Pointer", &canvas.transform(), std::make_unique<RectTransform>());
    animation = &pointer->AddComponent<Animation>();
    animation->Clip = &clip;
    // The cursor's Anim is deliberately left unset here: the first test expects the component to
    // pick up the Animation added to the same object.
    cursor = &pointer->AddComponent<MouseCursorCustom>();
  }

  // Input is only queued by this helper and by Button, so a test sees its effect after the next
  // Frames or Seconds call.
  void Mouse(glm::vec2 at) { Runtime->GetInput().QueueMouseMove(at); }
  void Button(bool down) { Runtime->GetInput().QueueMouseButton(0, down); }
  // Reading x is enough because the clip's keys scale all three axes alike. Scale equals 1 plus
  // the clip time in seconds, up to 2 at the end.
  float Scale() const { return pointer->transform().LocalScale().x; }

  AnimationClipAsset clip;
  GameObject* pointer;
  Animation* animation;
  MouseCursorCustom* cursor;
};

TEST_F(PointerTest, HidesTheSystemPointerTakesItsAnimationAndFollowsTheMouse) {
  EXPECT_TRUE(Cursor::Visible());
  Mouse({120, 300});
  Frames(1);
  EXPECT_FALSE(Cursor::Visible());
  EXPECT_EQ(cursor->Anim.Get(), animation);
  EXPECT_EQ(pointer->transform().Position(), glm::vec3(120, 300, 0));
  Mouse({400, 10});
  Frames(1);
  EXPECT_EQ(pointer->transform().Position(), glm::vec3(400, 10, 0));
  EXPECT_FALSE(animation->IsPlaying()) << "nothing plays before a click";
}

TEST_F(PointerTest, ClickWhileTheAnimationPlaysRestartsItFromItsFirstPose) {
  Frames(1);
  Button(true);
  Frames(1);
  EXPECT_TRUE(animation->IsPlaying());
  Button(false);
  Seconds(0.5);
  EXPECT_NEAR(Scale(), 1.5f, 0.02f);
  // The button was released before the half second passed, so this counts as a new press and not
  // as a held button.
  Button(true);
  Frames(1);
  // Put back to the first pose in Update, then played on for one frame in the animation step.
  EXPECT_TRUE(animation->IsPlaying());
  EXPECT_NEAR(animation->Time(), testing_support::FRAME, 1e-4);
  // The clip grows by 1 per second, so one frame after the restart the scale is 1 + FRAME; without
  // a restart it would be a little over 1.5.
  EXPECT_NEAR(Scale(), 1.0f + testing_support::FRAME, 1e-3);
}

TEST_F(PointerTest, HoldingTheButtonDoesNotRestartTheAnimation) {
  Frames(1);
  Button(true);
  Frames(1);
  Seconds(0.5);
  EXPECT_TRUE(Input::GetMouseButton(0));
  // The press frame advances the clip by one FRAME and Seconds adds 0.5. Restarting on every held
  // frame would keep the time near a single FRAME.
  EXPECT_NEAR(animation->Time(), 0.5f + testing_support::FRAME, 0.02f);
  EXPECT_NEAR(Scale(), 1.5f, 0.04f);
}

TEST_F(PointerTest, SystemPointerStaysHiddenWhenThePointerObjectIsDeactivated) {
  Frames(1);
  // The first frame has already hidden the system pointer, and deactivating the object must not
  // bring it back.
  pointer->SetActive(false);
  Frames(2);
  EXPECT_FALSE(Cursor::Visible());
  Mouse({50, 50});
  Frames(1);
  EXPECT_NE(pointer->transform().Position(), glm::vec3(50, 50, 0)) << "an inactive pointer does not follow";
}

TEST_F(PointerTest, PointerWithoutAnAnimationStillFollowsAndClicksDoNothing) {
  Destroy(pointer);
  Frames(1);
  GameObject& bare = GameObject::Create("Bare", nullptr, std::make_unique<RectTransform>());
  // No Animation sits beside this component, so Anim stays empty and the press queued below must
  // pass without one. The object also has no canvas above it, yet it still takes the mouse
  // position.
  MouseCursorCustom& plain = bare.AddComponent<MouseCursorCustom>();
  Mouse({10, 20});
  Button(true);
  Frames(1);
  EXPECT_FALSE(plain.Anim);
  EXPECT_EQ(bare.transform().Position(), glm::vec3(10, 20, 0));
}

}  // namespace

namespace {

class PointerDraw : public engine::test::WindowedEngineTest {};

TEST_F(PointerDraw, DesktopPointerTemplateDrawsItsTipAtTheMouseOverEverything) {
  Screen::SetSize(WIDTH, HEIGHT);
  GameObject& hud = GameObject::Create("HUD", nullptr, std::make_unique<RectTransform>());
  hud.AddComponent<Canvas>();
  GameObject& panel = GameObject::Create("Panel", &hud.transform(), std::make_unique<RectTransform>());
  // An opaque black panel lies behind the pointer, so bright pixels near the tip can come only
  // from the arrow.
  static_cast<RectTransform&>(panel.transform()).SizeDelta = {1080, 1920};
  panel.AddComponent<Image>().Tint = {0, 0, 0, 1};
  quorvel::RegisterGameTypes();
  const GameObject& pointer = Runtime->Service<AssetDatabase>().LoadTemplate("ui/MouseCursor.json");
  Instantiate(pointer);

  Runtime->GetInput().QueueMouseMove({100, 300});
  Frames(2);
  EXPECT_FALSE(Cursor::Visible());
  const PixelImage picture = Gpu->ReadPixels();
  // Just below and right of the tip the arrow is white; above and left of it the black panel shows.
  const glm::u8vec4 inside = picture.At(103, HEIGHT - 300 + 6);
  EXPECT_GT(inside.r, 200) << "the pointer's arrow";
  EXPECT_EQ(picture.At(90, HEIGHT - 310), glm::u8vec4(0, 0, 0, 255));
  // The ray goes through the tip itself, so getting the panel back shows that the pointer's own
  // graphic is skipped.
  const Graphic* top = Runtime->Service<EventSystem>().RaycastTop({100, 300});
  ASSERT_TRUE(top);
  EXPECT_EQ(top->gameObject()->Name, "Panel") << "the pointer never catches the clicks it points at";
}

}  // namespace
