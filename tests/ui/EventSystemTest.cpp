/*
 * Drives the engine's event system with queued touches and checks which graphic a finger meets and
 * when a button counts as clicked or refused. The fixture listens twice: the button's own OnClick
 * counts in clicks, and the event system's two signals write into heard. Touch merely queues; the
 * engine reacts when Frames steps it, so the tests queue, step and then look.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// A 1080x1920 canvas on a 540x960 screen (scale 0.5) with a 200x100 button at the centre.
class Ui : public testing_support::EngineTest {
 protected:
  // At scale 0.5 the 200x100 button covers 100x50 pixels about (270, 480): x from 220 to 320, y
  // from 455 to 505. The tests choose their touch points against these bounds.
  Ui() {
    Screen::SetSize(540, 960);
    GameObject& canvasObject = GameObject::Create("Canvas", nullptr, std::make_unique<RectTransform>());
    canvas = &canvasObject.AddComponent<Canvas>();
    GameObject& b = GameObject::Create("Button", &canvasObject.transform(), std::make_unique<RectTransform>());
    static_cast<RectTransform&>(b.transform()).SizeDelta = {200, 100};
    b.AddComponent<Image>();
    button = &b.AddComponent<Button>();
    button->OnClick.AddListener([this] { ++clicks; });
    EventSystem& events = Runtime->Service<EventSystem>();
    events.ButtonClicked.AddListener([this](Button& b) {
      EXPECT_EQ(&b, button);
      // The button's own listener has to raise clicks first. A zero here means the event system
      // spoke too early, and the other text then makes the comparison of heard fail.
      heard.push_back(clicks == 0 ? "click before onClick" : "click");
    });
    events.ButtonRefused.AddListener([this](Button& b) {
      EXPECT_EQ(&b, button);
      heard.push_back("refused");
    });
    Frames(1);
  }
  void Touch(int id, TouchPhase phase, glm::vec2 p) { Runtime->GetInput().QueueTouch(id, phase, p); }

  Canvas* canvas;
  Button* button;
  int clicks = 0;
  std::vector<std::string> heard;  // what the event system told of every button
};

}  // namespace

TEST_F(Ui, TapOnTheButtonClicksOnceWhenTheFingerComesUpOverIt) {
  Touch(0, TouchPhase::Began, {270, 480});
  Frames(1);
  EXPECT_TRUE(button->IsPressed());
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
  EXPECT_EQ(clicks, 0);
  // The finger comes up at another point than it went down, still inside the button: a small slide
  // does not spoil the tap.
  Touch(0, TouchPhase::Ended, {300, 490});
  Frames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(heard, std::vector<std::string>{"click"}) << "told once, after the button's own click";
}

TEST_F(Ui, FingerThatLeavesTheButtonBeforeLiftingDoesNotClick) {
  Touch(0, TouchPhase::Began, {270, 480});
  Frames(1);
  Touch(0, TouchPhase::Moved, {270, 100});
  Frames(1);
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
  Touch(0, TouchPhase::Ended, {270, 100});
  Frames(1);
  EXPECT_EQ(clicks, 0);
}

// Both phases wait in the queue before the one step, so the press must not be lost when its
// release comes in the same frame. Finger 3 shows that the id need not be 0.
TEST_F(Ui, TapWithinOneFrameStillClicks) {
  Touch(3, TouchPhase::Began, {270, 480});
  Touch(3, TouchPhase::Ended, {270, 480});
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Ui, GroupsAndInteractableGateClicksAndARefusingButtonsTapIsToldAsRefused) {
  auto& group = canvas->gameObject()->AddComponent<CanvasGroup>();
  struct Case {
    bool interactable, groupInteractable, blocks;
    int clicks;
    bool over;
    std::vector<std::string> heard;
  };
  // Inputs come first, then the expected clicks, pointer over and heard. A refusing button still
  // catches the finger; a group that blocks no raycasts lets it through, so there is neither click
  // nor refusal.
  const Case cases[] = {{true, true, true, 1, true, {"click"}},
                        {false, true, true, 0, true, {"refused"}},
                        {true, false, true, 0, true, {"refused"}},
                        {true, true, false, 0, false, {}}};
  for (const Case& c : cases) {
    clicks = 0;
    heard.clear();
    button->SetInteractable(c.interactable);
    group.Interactable = c.groupInteractable;
    group.BlocksRaycasts = c.blocks;
    Touch(0, TouchPhase::Began, {270, 480});
    Frames(1);
    EXPECT_EQ(EventSystem::IsPointerOverGameObject(0), c.over);
    EXPECT_EQ(button->IsPressed(), c.clicks == 1) << "only a button that takes the tap looks pressed";
    Touch(0, TouchPhase::Ended, {270, 480});
    Frames(1);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(heard, c.heard);
  }
}

// The touch lands on the very point the button shrinks to, so an empty rectangle must not count as
// holding its own centre.
TEST_F(Ui, ButtonScaledToNothingCatchesNoPointer) {
  button->transform().SetLocalScale({0, 0, 0});
  Touch(0, TouchPhase::Began, {270, 480});
  Frames(1);
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
}

TEST_F(Ui, SliderClampsItsValueAndFillFollowsIt) {
  GameObject& s = GameObject::Create("Slider", &canvas->transform(), std::make_unique<RectTransform>());
  auto& slider = s.AddComponent<Slider>();
  slider.SetValue(1.7f);
  EXPECT_EQ(slider.Value(), 1.0f);
  slider.SetValue(-2.0f);
  EXPECT_EQ(slider.Value(), 0.0f);
  slider.SetValue(0.25f);
  EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.25f);
  auto& image = s.AddComponent<Image>();
  image.SetFillAmount(3.0f);
  EXPECT_EQ(image.FillAmount(), 1.0f);
}

TEST_F(Ui, TheTopGraphicFollowsTheCanvasTreeAsItChangesBetweenTouches) {
  EventSystem& events = Runtime->Service<EventSystem>();
  const glm::vec2 centre{270, 480};
  Graphic* buttonImage = button->GetComponent<Image>();
  GameObject& cover =
      GameObject::Create("Cover", &canvas->gameObject()->transform(), std::make_unique<RectTransform>());
  static_cast<RectTransform&>(cover.transform()).SizeDelta = {400, 400};
  GameObject& away = GameObject::Create("Away", nullptr, std::make_unique<RectTransform>());
  // Null until the second step adds the image. The table therefore holds functions that capture it
  // by reference, and top is asked after change has run.
  Graphic* coverImage = nullptr;
  struct Step {
    const char* what;
    std::function<void()> change;
    std::function<Graphic*()> top;
  };
  const Step steps[] = {
      {"an empty object above the button", [] {}, [&] { return buttonImage; }},
      {"an image joins that object", [&] { coverImage = &cover.AddComponent<Image>(); }, [&] { return coverImage; }},
      {"the cover is deactivated", [&] { cover.SetActive(false); }, [&] { return buttonImage; }},
      {"and activated again", [&] { cover.SetActive(true); }, [&] { return coverImage; }},
      {"the cover moves out of the canvas", [&] { cover.transform().SetParent(&away.transform(), false); },
       [&] { return buttonImage; }},
      {"and back under the button", [&] { cover.transform().SetParent(&button->transform(), false); },
       [&] { return coverImage; }},
      {"the cover is destroyed", [&] { Destroy(&cover); }, [&] { return buttonImage; }},
      {"a new canvas child on top",
       [&] {
         GameObject& late =
             GameObject::Create("Late", &canvas->gameObject()->transform(), std::make_unique<RectTransform>());
         static_cast<RectTransform&>(late.transform()).SizeDelta = {100, 100};
         coverImage = &late.AddComponent<Image>();
       },
       [&] { return coverImage; }},
  };
  // The steps build on each other and must stay in this order. The frame before the raycast also
  // lets a destroyed object go.
  for (const Step& s : steps) {
    s.change();
    Frames(1);
    EXPECT_EQ(events.RaycastTop(centre), s.top()) << s.what;
  }
}
